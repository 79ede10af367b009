// Moving a game's SQLite database into PostgreSQL: every row of every
// table, ids kept, in one PostgreSQL transaction, so the copy is whole or
// absent.

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "cartas/server/postgres_storage.h"
#include "cartas/server/sqlite_storage.h"
#include "postgres/pg.h"

namespace server {
namespace {

// Parents before children, so every reference finds its row.
constexpr const char* kTables[] = {"leagues", "clubs",       "cards",         "social_links",
                                   "matches", "match_cards", "applied_writes"};

// Holds one read transaction for its whole life, so tables read one after another all show the
// same moment. One SELECT is open at a time: select() replaces it and next() walks it.
class SqliteSnapshot {
 public:
  explicit SqliteSnapshot(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
      // A failed open usually still leaves a handle to close, and the message is copied first
      // because it belongs to that handle.
      sqlite3_close(db_);
      throw std::runtime_error("cannot open " + path + ": " + msg);
    }
    sqlite3_busy_timeout(db_, 5000);
    run("BEGIN");
    run("SELECT 1 FROM sqlite_master LIMIT 1");  // the read snapshot starts here
  }
  ~SqliteSnapshot() {
    // Finalized first: sqlite3_close refuses a connection that still has a statement.
    if (stmt_) sqlite3_finalize(stmt_);
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }

  // The order of `columns` is the order in which next() fills a row. A column this file lacks
  // fails in the prepare, before any row of the table is read.
  void select(const std::string& table, const std::vector<std::string>& columns) {
    if (stmt_) sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + columns[i];
    sql += " FROM " + table;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK)
      throw std::runtime_error("the SQLite database does not fit this server's schema (" + table +
                               "): " + sqlite3_errmsg(db_));
  }

  // The caller sizes `row` to the selected columns, since its size decides how many are read.
  bool next(std::vector<std::optional<std::string>>& row) {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
    for (int i = 0; i < static_cast<int>(row.size()); ++i) {
      // NULL becomes an empty optional, while an empty text stays a present value of length 0. The
      // type is asked before the text call below, which may convert the value.
      if (sqlite3_column_type(stmt_, i) == SQLITE_NULL) {
        row[i].reset();
      } else {
        // Text before bytes: the call turns an integer 42 into "42", and the length is then that
        // text's, 2.
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        row[i].emplace(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i)));
      }
    }
    return true;
  }

 private:
  void run(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK ||
        sqlite3_step(s) == SQLITE_ERROR) {
      sqlite3_finalize(s);
      throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }
    sqlite3_finalize(s);
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

// Returns each table with the count copyIn gave, parents first. Where a table has an id column,
// its sequence is set with `false`, so the value given is the next one handed out: a highest id of
// 41 gives 42, an empty table 1.
std::vector<std::pair<std::string, std::int64_t>> importSqlite(const std::string& sqlitePath,
                                                               const std::string& address) {
  // Checked first because openSqliteStorage creates a missing file, and a mistyped path would then
  // be imported as an empty game.
  if (!std::filesystem::is_regular_file(sqlitePath))
    throw std::runtime_error("no SQLite database at " + sqlitePath);
  // Opening each side brings its schema to this program's version first.
  openSqliteStorage(sqlitePath).reset();
  openPostgresStorage(address, 1).reset();

  std::vector<std::pair<std::string, std::int64_t>> copied;
  pg::Pool pool(address, 1);
  pg::transact(pool, {pg::Isolation::kSerializable}, [&](pg::Connection& c) {
    // Should the body run again, the counts of the earlier attempt must not stay in the list.
    copied.clear();
    // Nothing may slip in between the check and the copy.
    for (const char* table : kTables)
      c.command(std::string("LOCK TABLE ") + table + " IN EXCLUSIVE MODE");
    for (const char* table : kTables)
      if (c.exec(std::string("SELECT 1 FROM ") + table + " LIMIT 1").rows())
        throw std::runtime_error("the PostgreSQL database already holds a game (table " +
                                 std::string(table) + " is not empty); nothing was copied");
    SqliteSnapshot from(sqlitePath);
    for (const char* table : kTables) {
      // PostgreSQL's column list serves both sides, so values match by name even where the two
      // schemas order their columns differently.
      pg::Result cols = c.exec(
          "SELECT column_name FROM information_schema.columns WHERE table_schema = "
          "current_schema() AND table_name = $1 ORDER BY ordinal_position",
          {table});
      std::vector<std::string> columns;
      for (int i = 0; i < cols.rows(); ++i) columns.push_back(cols.text(i, 0));
      from.select(table, columns);
      std::int64_t n = c.copyIn(table, columns, [&](auto& row) { return from.next(row); });
      copied.emplace_back(table, n);
      // Ids made from now on continue after the copied ones.
      if (std::find(columns.begin(), columns.end(), "id") != columns.end())
        c.exec(std::string("SELECT setval(pg_get_serial_sequence('") + table +
               "', 'id'), COALESCE((SELECT max(id) FROM " + table + "), 0) + 1, false)");
    }
  });
  return copied;
}

}  // namespace server
