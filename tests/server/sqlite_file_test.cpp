// The SQLite file across versions and accidents: a database from before
// standings were kept gets them counted from its matches once, cards from
// the older table keep their ids, and a damaged file is refused at start
// with a way out.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cartas/server/game_service.h"
#include "cartas/server/sqlite_storage.h"

using namespace server;

namespace {

// Puts a SQLite store file into the state of an older version or of an accident, then opens it
// again through the storage and checks what comes out. The tests fill a store through GameService,
// close it by leaving a scope, change the file behind the storage's back with plain SQL or raw
// bytes, and reopen it. The upgrade tests take a text snapshot before the change and expect the
// same text afterwards. The fixture gives each test an empty directory and removes it at the end,
// so the store must be closed before the file is altered.
class SqliteFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's directory;
    // the removal clears what a killed run with the same id left behind.
    dir_ = std::filesystem::temp_directory_path() / ("cartas-file-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "store.db").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs one or more statements on a connection of its own, past the storage. A failed ASSERT here
  // leaves only this helper, not the calling test, though the test is still marked as failed.
  void sql(const std::string& text) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, text.c_str(), nullptr, nullptr, &err), SQLITE_OK)
        << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
  }

  std::filesystem::path dir_;
  std::string path_;
  Rules rules_{7};
};

// The player must already have signed up, as the result is used without a check. Row order is part
// of the text, so a change in ranking shows up too.
std::string tableText(GameService& g, const std::string& player) {
  std::string out;
  auto rows = g.table(player);
  for (const auto& r : *rows)
    out += r.name + " " + std::to_string(r.played) + " " + std::to_string(r.won) + " " +
           std::to_string(r.drawn) + " " + std::to_string(r.lost) + " " +
           std::to_string(r.goalsFor) + ":" + std::to_string(r.goalsAgainst) + " " +
           std::to_string(r.points) + "\n";
  return out;
}

TEST_F(SqliteFile, AnOlderDatabaseGetsItsStandingsCountedFromItsMatches) {
  std::string before;
  {
    auto store = openSqliteStorage(path_);
    std::int64_t now = 1'800'000'000'000;
    // The clock is supplied by the test and moves on after every call, so no two matches start or
    // finish at the same moment.
    GameService g(*store, rules_, [&] { return now; });
    const int goals[][2] = {{3, 1}, {0, 2}, {1, 1}, {4, 0}, {2, 2}, {0, 1}};
    for (const char* player : {"11", "12"}) {
      g.identity(player);
      for (const auto& score : goals) {
        ASSERT_EQ(g.createMatch(player).outcome, Outcome::kDone);
        ++now;
        // The coin value follows the clock and stays between 10000 and 10096, so successive
        // results differ in more than their score.
        ASSERT_EQ(g.finishMatch(player, {score[0], score[1], 10, 0, 1, 10000 + now % 97, 0}),
                  Outcome::kDone);
        ++now;
      }
    }
    before = tableText(g, "11");
  }
  // Makes sure the six matches were counted at all; otherwise two tables full of zeros would
  // compare as equal below.
  ASSERT_NE(before.find(" 6 "), std::string::npos) << before;
  // The file as the previous version left it: no standing columns.
  sql("ALTER TABLE clubs DROP COLUMN played; ALTER TABLE clubs DROP COLUMN won;"
      "ALTER TABLE clubs DROP COLUMN drawn; ALTER TABLE clubs DROP COLUMN lost;"
      "ALTER TABLE clubs DROP COLUMN goals_for; ALTER TABLE clubs DROP COLUMN goals_against;"
      "PRAGMA user_version = 3;");
  // The counts are gone from the clubs table, so the text can only match if opening the file adds
  // them up again from the stored matches.
  auto store = openSqliteStorage(path_);
  GameService g(*store, rules_);
  EXPECT_EQ(tableText(g, "11"), before);
}

// Every squad as the player reads it: ids, lineup and faces.
std::string squadsText(GameService& g, int players) {
  std::string out;
  for (int p = 1; p <= players; ++p) {
    auto squad = g.squad(std::to_string(p));
    for (const auto& c : *squad)
      out += std::to_string(c.id) + (c.lineup ? "*" : " ") + c.face.name + "/" +
             std::to_string(c.face.level) + "/" + std::to_string(c.face.price) + " ";
    out += "\n";
  }
  return out;
}

TEST_F(SqliteFile, CardsKeptInTheOlderTableComeThroughWithTheirIds) {
  const int players = kLeagueSize + 3;  // a second league, so clubs' cards interleave
  std::string before;
  {
    auto store = openSqliteStorage(path_);
    GameService g(*store, rules_);
    for (int p = 1; p <= players; ++p) g.identity(std::to_string(p));
    // The last argument is the balance the purchase must leave, so this chest costs 2500. The
    // second purchase below expects 5000 less than the start, which holds only if this one
    // survived the upgrade.
    ASSERT_EQ(g.buyChest("2", 10, 15, kStartingCoins - 2500).outcome, Outcome::kDone);
    before = squadsText(g, players);
  }
  // The file as the previous version left it: cards in a rowid table.
  sql("CREATE TABLE old_cards(id INTEGER PRIMARY KEY, club_id INTEGER NOT NULL REFERENCES "
      "clubs(id), level INTEGER NOT NULL, form INTEGER NOT NULL, name TEXT NOT NULL, pos "
      "INTEGER NOT NULL, weather INTEGER NOT NULL, price INTEGER NOT NULL, lineup INTEGER NOT "
      "NULL DEFAULT 0);"
      "INSERT INTO old_cards SELECT id, club_id, level, form, name, pos, weather, price, lineup "
      "FROM cards;"
      "DROP TABLE cards; ALTER TABLE old_cards RENAME TO cards;"
      "CREATE INDEX cards_club ON cards(club_id, id); PRAGMA user_version = 5;");
  auto store = openSqliteStorage(path_);
  GameService g(*store, rules_);
  EXPECT_EQ(squadsText(g, players), before);
  // A card bought now gets an id no other card has.
  ASSERT_EQ(g.buyChest("2", 10, 15, kStartingCoins - 5000).outcome, Outcome::kDone);
  auto squad = *g.squad("2");
  // Zero stands for no new card found, and the assertion after the loop rejects it.
  std::int64_t bought = 0;
  for (const auto& c : squad)
    if (before.find(std::to_string(c.id) + (c.lineup ? "*" : " ")) == std::string::npos)
      bought = c.id;
  ASSERT_NE(bought, 0) << squadsText(g, players);
  // Goes through the clubs of both leagues, because an id has to be unique across the whole table
  // and not just within one squad.
  for (int p = 1; p <= players; ++p) {
    auto other = g.squad(std::to_string(p));
    for (const auto& c : *other)
      EXPECT_TRUE(c.id != bought || p == 2) << "card " << bought << " is also player " << p << "'s";
  }
}

TEST_F(SqliteFile, ADamagedFileIsRefusedWithTheWayToRecover) {
  {
    auto store = openSqliteStorage(path_);
    GameService g(*store, rules_);
    // Forty squads make the file more than eight pages long, so the damage below hits plenty of
    // stored data.
    for (int i = 0; i < 40; ++i) g.identity(std::to_string(1000 + i));
  }
  sql("PRAGMA wal_checkpoint(TRUNCATE)");  // everything into the main file
  auto size = std::filesystem::file_size(path_);
  ASSERT_GT(size, 8 * 4096u);
  struct Damage {
    const char* what;
    std::uintmax_t at, length;
  };
  // The first case leaves the first two 4096-byte pages whole and ruins everything from byte 8192
  // on; the second ruins only the 100-byte SQLite header.
  const Damage damages[] = {
      {"pages after the schema overwritten", 2 * 4096, size - 2 * 4096},
      {"the file header overwritten", 0, 100},
  };
  std::string intact = path_ + ".intact";
  std::filesystem::copy_file(path_, intact);
  for (const Damage& d : damages) {
    // Each case starts from the intact copy, so the damages do not add up.
    std::filesystem::copy_file(intact, path_, std::filesystem::copy_options::overwrite_existing);
    {
      // Opening for both reading and writing keeps the existing content; for writing alone it
      // would empty the file. The inner scope closes the stream, so the junk is on file before the
      // storage opens it.
      std::fstream f(path_, std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(static_cast<std::streamoff>(d.at));
      std::string junk(d.length, '\x5a');
      f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    try {
      openSqliteStorage(path_);
      ADD_FAILURE() << d.what << ": opened";
    } catch (const std::runtime_error& e) {
      // The message must say that the check failed and also mention the backup, as it is what an
      // operator has to go by when the server refuses to start.
      std::string m = e.what();
      EXPECT_NE(m.find("failed its check"), std::string::npos) << d.what << ": " << m;
      EXPECT_NE(m.find(".backup"), std::string::npos) << d.what << ": " << m;
    }
  }
  // The intact file still opens: the check refuses only real damage.
  std::filesystem::copy_file(intact, path_, std::filesystem::copy_options::overwrite_existing);
  EXPECT_NO_THROW(openSqliteStorage(path_));
}

}  // namespace
