#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cartas/server/storage.h"

namespace server {

// Opens the PostgreSQL database at `address` (a postgresql:// address or a
// libpq connection string) with at most `connections` connections, and
// brings its schema up to date. Several servers may share the database.
// Throws std::runtime_error when the database cannot be reached or has a
// newer schema than this program knows; no message holds the password.
// `onPrepare`, if given, sees each statement's text as a connection first
// prepares it (the query-plan test lists them so).
std::unique_ptr<Storage> openPostgresStorage(
    const std::string& address, int connections,
    std::function<void(const std::string&)> onPrepare = {});

constexpr int kPostgresSchemaVersion = 4;

// Copies the game held in the SQLite database at `sqlitePath` into the empty
// PostgreSQL database at `address` (schema made first), ids and all, in one
// transaction: afterwards servers on PostgreSQL carry on the same game.
// Refuses a PostgreSQL database that already holds any game data. Returns
// the rows copied per table.
std::vector<std::pair<std::string, std::int64_t>> importSqlite(const std::string& sqlitePath,
                                                               const std::string& address);

// Whether a database setting names PostgreSQL (postgresql:// or postgres://).
bool isPostgresSetting(std::string_view setting);

// Whether a PostgreSQL address carries a password of its own.
bool holdsPassword(const std::string& setting);

// The setting as it may appear in a log: a PostgreSQL address without its password.
std::string describeDatabaseSetting(const std::string& setting);

}  // namespace server
