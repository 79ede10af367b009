// The SQLite storage reaches every row through an index: a statement that
// scans a table costs in proportion to the number of accounts, and because
// writes commit on one thread, one slow write holds every player's writes.
// The plans are those SQLite picks on the live schema with no statistics,
// as the server runs.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "cartas/server/game_service.h"
#include "cartas/server/sqlite_storage.h"
#include "every_endpoint.h"

using namespace server;

namespace {

class QueryPlans : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("cartas-plans-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "store.db").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs every endpoint of the game service and returns each statement the
  // storage prepared on the way.
  std::set<std::string> statementsOfAGame() {
    std::mutex mutex;
    std::set<std::string> seen;
    auto store = openSqliteStorage(path_, [&](const std::string& sql) {
      std::lock_guard lock(mutex);
      seen.insert(sql);
    });
    testing_server::playEveryEndpoint(*store);
    return seen;
  }

  // The plan's lines, as "SEARCH clubs USING INDEX ...".
  std::vector<std::string> plan(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    std::string explain = "EXPLAIN QUERY PLAN " + sql;
    EXPECT_EQ(sqlite3_prepare_v2(db, explain.c_str(), -1, &s, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(db);
    std::vector<std::string> lines;
    while (s && sqlite3_step(s) == SQLITE_ROW)
      lines.push_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 3)));
    sqlite3_finalize(s);
    return lines;
  }

  std::filesystem::path dir_;
  std::string path_;
};

TEST_F(QueryPlans, NoStatementScansATableOrSortsUnboundedRows) {
  auto statements = statementsOfAGame();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  bool freeClubsIndexRead = false;
  for (const auto& sql : statements) {
    if (sql.rfind("PRAGMA", 0) == 0) continue;
    for (const auto& line : plan(db, sql)) {
      // The one scan allowed: the first row of the partial index that holds
      // only the free computer clubs, in the order the statement wants.
      if (line == "SCAN clubs USING INDEX clubs_free") {
        freeClubsIndexRead = true;
        continue;
      }
      // A club's cards are kept together, so its squad is one range of the
      // table rather than a seek per card through a second index.
      if (line.find("club_id=?") != std::string::npos &&
          (line.find(" cards ") != std::string::npos || line.find(" c ") != std::string::npos)) {
        EXPECT_NE(line.find("PRIMARY KEY (club_id=?"), std::string::npos) << sql << "\n  " << line;
      }
      EXPECT_EQ(line.rfind("SCAN", 0), std::string::npos) << sql << "\n  " << line;
      EXPECT_EQ(line.find("TEMP B-TREE"), std::string::npos) << sql << "\n  " << line;
      EXPECT_EQ(line.find("AUTOMATIC"), std::string::npos) << sql << "\n  " << line;
    }
  }
  EXPECT_TRUE(freeClubsIndexRead) << "a sign-up must find its computer club through clubs_free";
  sqlite3_close(db);
}

TEST_F(QueryPlans, EveryForeignKeyIsIndexedOnTheReferringSide) {
  // Deleting a row checks every table that may refer to it; without an index
  // on the referring column that check reads the whole table.
  statementsOfAGame();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  std::vector<std::string> tables;
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table'", -1, &s, nullptr);
  while (sqlite3_step(s) == SQLITE_ROW)
    tables.push_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  sqlite3_finalize(s);
  int keys = 0;
  for (const auto& table : tables) {
    std::vector<std::string> columns;
    sqlite3_prepare_v2(db,
                       ("SELECT \"from\" FROM pragma_foreign_key_list('" + table + "')").c_str(),
                       -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
      columns.push_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    for (const auto& column : columns) {
      ++keys;
      auto lines = plan(db, "SELECT 1 FROM " + table + " WHERE " + column + " = 1");
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines[0].rfind("SEARCH", 0), 0u) << table << "." << column << ": " << lines[0];
    }
  }
  EXPECT_GT(keys, 0);
  sqlite3_close(db);
}

}  // namespace
