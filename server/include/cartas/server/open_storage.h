#pragma once

#include <memory>
#include <string>

#include "cartas/server/sqlite_storage.h"
#include "cartas/server/storage.h"

namespace server {

// The storage a database setting names: an address that starts with
// postgresql:// or postgres:// opens PostgreSQL with at most `connections`
// connections; "sqlite:PATH" or a plain path opens SQLite. Throws
// std::runtime_error (never showing a password) when it cannot be opened.
// `squadMemory` sizes SQLite's memory of squads (see openSqliteStorage).
std::unique_ptr<Storage> openStorage(const std::string& setting, int connections = 16,
                                     std::size_t squadMemory = kDefaultSquadMemory);

}  // namespace server
