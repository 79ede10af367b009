#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cartas/server/storage.h"

namespace server {

// Opens (creating on first start) the database at `path` and brings its
// schema up to date. Throws std::runtime_error when the file cannot be opened
// or has a newer schema than this program knows.
//
// `observer`, when given, hears the text of each statement as a connection
// first prepares it (from any thread), so that tests can check the query
// plan of everything the storage runs.
using StatementObserver = std::function<void(const std::string& sql)>;
std::unique_ptr<Storage> openSqliteStorage(const std::string& path,
                                           StatementObserver observer = {});

constexpr int kSqliteSchemaVersion = 6;

}  // namespace server
