#include "sqlite/wal_buffer.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace server {
namespace {

// SQLite writes each frame of a commit as two writes, its 24-byte header
// and its page, so a commit of N pages is 2N system calls, each a walk
// through the file system's write path for one or two pages of the file
// (a 4 120-byte frame straddles two). Under writes that each change a page
// of their own (a large game: every club on a page of its own) that was a
// tenth of the writer's time. The frames of a commit are written in order,
// one after the other, so gathering them costs one copy and turns the
// commit into a write per 64 KiB.
//
// What the log promises does not change: SQLite syncs the log before it
// publishes a commit in the shared index (synchronous=FULL), and that sync
// writes the gathered frames first. Readers only read frames the index
// names, so they never look for frames still in the buffer. The barrier
// SQLite raises before publishing writes them out too, for a connection
// that commits without a sync.
constexpr int kBufferBytes = 1 << 20;
// The default file system writes at most 128 KiB at a time (and reports a
// larger write as a full disk), so the gathered frames go out in pieces.
constexpr int kWriteBytes = 64 << 10;

sqlite3_vfs* base = nullptr;
sqlite3_vfs vfs;
sqlite3_io_methods methods;

struct File {
  sqlite3_file head;     // what SQLite sees; head.pMethods is `methods`
  sqlite3_file* real;    // the default file system's file, after this struct
  char* buffer;          // gathered writes, the log only
  int used;              // bytes in `buffer`
  sqlite3_int64 offset;  // where buffer[0] goes in the file
  int failed;            // a write-out at a barrier failed: the log is not to be trusted
};

constexpr int kRealOffset = (sizeof(File) + 15) / 16 * 16;

File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
const sqlite3_io_methods* real(File* f) { return f->real->pMethods; }

// A failure is told to the caller and the gathered frames are dropped:
// every commit's frames are written out by its own sync, so what is
// gathered always belongs to the transaction being written, which fails
// with the error, as it would have had the frames been written one by one.
// The writer goes on once the disk takes writes again.
int writeOut(File* f) {
  if (f->failed != SQLITE_OK) return f->failed;
  int rc = SQLITE_OK;
  for (int done = 0; done < f->used && rc == SQLITE_OK; done += kWriteBytes)
    rc = real(f)->xWrite(f->real, f->buffer + done, std::min(kWriteBytes, f->used - done),
                         f->offset + done);
  f->used = 0;
  return rc;
}

int doClose(sqlite3_file* file) {
  File* f = self(file);
  int rc = writeOut(f);
  int closed = real(f)->xClose(f->real);
  sqlite3_free(f->buffer);
  f->buffer = nullptr;
  return rc != SQLITE_OK ? rc : closed;
}

int doRead(sqlite3_file* file, void* to, int n, sqlite3_int64 at) {
  File* f = self(file);
  if (int rc = writeOut(f); rc != SQLITE_OK) return rc;
  return real(f)->xRead(f->real, to, n, at);
}

int doWrite(sqlite3_file* file, const void* from, int n, sqlite3_int64 at) {
  File* f = self(file);
  if (!f->buffer) return real(f)->xWrite(f->real, from, n, at);
  if (f->used > 0 && (at != f->offset + f->used || f->used + n > kBufferBytes)) {
    if (int rc = writeOut(f); rc != SQLITE_OK) return rc;
  }
  if (f->failed != SQLITE_OK) return f->failed;
  if (n > kBufferBytes) return real(f)->xWrite(f->real, from, n, at);
  if (f->used == 0) f->offset = at;
  std::memcpy(f->buffer + f->used, from, n);
  f->used += n;
  return SQLITE_OK;
}

int doTruncate(sqlite3_file* file, sqlite3_int64 size) {
  File* f = self(file);
  if (int rc = writeOut(f); rc != SQLITE_OK) return rc;
  return real(f)->xTruncate(f->real, size);
}

int doSync(sqlite3_file* file, int flags) {
  File* f = self(file);
  if (int rc = writeOut(f); rc != SQLITE_OK) return rc;
  return real(f)->xSync(f->real, flags);
}

int doFileSize(sqlite3_file* file, sqlite3_int64* size) {
  File* f = self(file);
  if (int rc = writeOut(f); rc != SQLITE_OK) return rc;
  return real(f)->xFileSize(f->real, size);
}

int doLock(sqlite3_file* file, int level) {
  return real(self(file))->xLock(self(file)->real, level);
}
int doUnlock(sqlite3_file* file, int level) {
  return real(self(file))->xUnlock(self(file)->real, level);
}
int doCheckReservedLock(sqlite3_file* file, int* out) {
  return real(self(file))->xCheckReservedLock(self(file)->real, out);
}
int doFileControl(sqlite3_file* file, int op, void* arg) {
  File* f = self(file);
  if (int rc = writeOut(f); rc != SQLITE_OK) return rc;
  return real(f)->xFileControl(f->real, op, arg);
}
int doSectorSize(sqlite3_file* file) { return real(self(file))->xSectorSize(self(file)->real); }
int doDeviceCharacteristics(sqlite3_file* file) {
  return real(self(file))->xDeviceCharacteristics(self(file)->real);
}
int doShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
  return real(self(file))->xShmMap(self(file)->real, region, size, extend, out);
}
int doShmLock(sqlite3_file* file, int offset, int n, int flags) {
  return real(self(file))->xShmLock(self(file)->real, offset, n, flags);
}
void doShmBarrier(sqlite3_file* file) {
  File* f = self(file);
  // The barrier cannot report a failure, and SQLite publishes a commit
  // after it: frames that could not be written then make every later use
  // of the log fail, so that the commit is never read or built upon.
  if (writeOut(f) != SQLITE_OK) f->failed = SQLITE_IOERR_WRITE;
  real(f)->xShmBarrier(f->real);
}
int doShmUnmap(sqlite3_file* file, int deleteFlag) {
  return real(self(file))->xShmUnmap(self(file)->real, deleteFlag);
}
int doFetch(sqlite3_file* file, sqlite3_int64 at, int n, void** out) {
  return real(self(file))->xFetch(self(file)->real, at, n, out);
}
int doUnfetch(sqlite3_file* file, sqlite3_int64 at, void* p) {
  return real(self(file))->xUnfetch(self(file)->real, at, p);
}

int doOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  File* f = self(file);
  f->head.pMethods = nullptr;
  f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kRealOffset);
  f->buffer = nullptr;
  f->used = 0;
  f->offset = 0;
  f->failed = SQLITE_OK;
  int rc = base->xOpen(base, name, f->real, flags, outFlags);
  // SQLite calls xClose only on a file whose methods are set.
  if (!f->real->pMethods) return rc;
  if (f->real->pMethods->iVersion < 3) {
    f->real->pMethods->xClose(f->real);
    return SQLITE_CANTOPEN;
  }
  if (rc == SQLITE_OK && (flags & SQLITE_OPEN_WAL)) {
    f->buffer = static_cast<char*>(sqlite3_malloc(kBufferBytes));
    if (!f->buffer) {
      f->real->pMethods->xClose(f->real);
      return SQLITE_NOMEM;
    }
  }
  f->head.pMethods = &methods;
  return rc;
}

int doDelete(sqlite3_vfs*, const char* name, int syncDir) {
  return base->xDelete(base, name, syncDir);
}
int doAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
  return base->xAccess(base, name, flags, out);
}
int doFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return base->xFullPathname(base, name, n, out);
}
int doRandomness(sqlite3_vfs*, int n, char* out) { return base->xRandomness(base, n, out); }
int doSleep(sqlite3_vfs*, int micros) { return base->xSleep(base, micros); }
int doCurrentTime(sqlite3_vfs*, double* out) { return base->xCurrentTime(base, out); }
int doGetLastError(sqlite3_vfs*, int n, char* out) { return base->xGetLastError(base, n, out); }
int doCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return base->xCurrentTimeInt64(base, out);
}

bool install() {
  base = sqlite3_vfs_find(nullptr);
  // The forwarding above needs the default's version 3 methods.
  if (!base || base->iVersion < 2 || !base->xCurrentTimeInt64) return false;
  methods = {};
  methods.iVersion = 3;
  methods.xClose = doClose;
  methods.xRead = doRead;
  methods.xWrite = doWrite;
  methods.xTruncate = doTruncate;
  methods.xSync = doSync;
  methods.xFileSize = doFileSize;
  methods.xLock = doLock;
  methods.xUnlock = doUnlock;
  methods.xCheckReservedLock = doCheckReservedLock;
  methods.xFileControl = doFileControl;
  methods.xSectorSize = doSectorSize;
  methods.xDeviceCharacteristics = doDeviceCharacteristics;
  methods.xShmMap = doShmMap;
  methods.xShmLock = doShmLock;
  methods.xShmBarrier = doShmBarrier;
  methods.xShmUnmap = doShmUnmap;
  methods.xFetch = doFetch;
  methods.xUnfetch = doUnfetch;
  vfs = {};
  vfs.iVersion = 2;
  vfs.szOsFile = kRealOffset + base->szOsFile;
  vfs.mxPathname = base->mxPathname;
  vfs.zName = "cartas-wal-buffer";
  vfs.xOpen = doOpen;
  vfs.xDelete = doDelete;
  vfs.xAccess = doAccess;
  vfs.xFullPathname = doFullPathname;
  // Loadable extensions are not used by the server.
  vfs.xRandomness = doRandomness;
  vfs.xSleep = doSleep;
  vfs.xCurrentTime = doCurrentTime;
  vfs.xGetLastError = doGetLastError;
  vfs.xCurrentTimeInt64 = doCurrentTimeInt64;
  return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
}

}  // namespace

const char* walBufferVfs() {
  static const bool ok = install();
  return ok ? vfs.zName : nullptr;
}

}  // namespace server
