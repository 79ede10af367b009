#pragma once

#include <memory>
#include <string>

#include "cartas/server/storage.h"

namespace server {

// Opens (creating on first start) the database at `path` and brings its
// schema up to date. Throws std::runtime_error when the file cannot be opened
// or has a newer schema than this program knows.
std::unique_ptr<Storage> openSqliteStorage(const std::string& path);

constexpr int kSqliteSchemaVersion = 2;

// The storage named by a database setting: "sqlite:PATH" or a plain path
// opens SQLite. Throws std::runtime_error for a setting it cannot serve.
std::unique_ptr<Storage> openStorage(const std::string& setting);

}  // namespace server
