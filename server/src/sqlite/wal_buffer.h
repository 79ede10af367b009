#pragma once

namespace server {

// The name of a file system for SQLite that behaves as the default one,
// except that the frames a connection writes to its write-ahead log are
// gathered and handed to the kernel in a few large writes when the log is synced,
// instead of two system calls a page. Registered on first use; nullptr if
// it could not be (the default file system is then used).
const char* walBufferVfs();

}  // namespace server
