#pragma once

#include <memory>
#include <string>

#include "cartas/server/rules.h"
#include "cartas/server/storage.h"

namespace server {

// Opens (creating on first start) the database at `path`. Throws
// std::runtime_error when the file cannot be opened or has a newer schema.
std::unique_ptr<Storage> openSqliteStorage(const std::string& path, std::shared_ptr<Rules> rules);

constexpr int kSqliteSchemaVersion = 1;

}  // namespace server
