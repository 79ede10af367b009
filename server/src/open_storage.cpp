/*
 * Turns one database setting into an open Storage by testing its shape in a fixed order. The
 * connection count matters just for PostgreSQL, the squad memory just for SQLite.
 */
#include "cartas/server/open_storage.h"

#include <stdexcept>
#include <string_view>

#include "cartas/server/postgres_storage.h"
#include "cartas/server/sqlite_storage.h"

namespace server {

std::unique_ptr<Storage> openStorage(const std::string& setting, int connections,
                                     std::size_t squadMemory) {
  constexpr std::string_view kSqlite = "sqlite:";
  if (isPostgresSetting(setting)) return openPostgresStorage(setting, connections);
  if (setting.rfind(kSqlite, 0) == 0)
    return openSqliteStorage(setting.substr(kSqlite.size()), {}, squadMemory);
  if (setting.empty()) throw std::runtime_error("no database given");
  if (setting.find("://") != std::string::npos)
    throw std::runtime_error("unknown kind of database address (postgresql://, sqlite: or a path)");
  return openSqliteStorage(setting, {}, squadMemory);
}

}  // namespace server
