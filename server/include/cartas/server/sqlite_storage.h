#pragma once

#include <cstddef>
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
//
// `squadMemory` is how many squads are kept in memory for the squad read
// (each about 4 KB with its reply body); 0 keeps none, and every squad read
// reads the file.
using StatementObserver = std::function<void(const std::string& sql)>;
constexpr std::size_t kDefaultSquadMemory = 32768;
std::unique_ptr<Storage> openSqliteStorage(const std::string& path, StatementObserver observer = {},
                                           std::size_t squadMemory = kDefaultSquadMemory);

constexpr int kSqliteSchemaVersion = 6;

}  // namespace server
