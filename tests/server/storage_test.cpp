// The storage contract, written against the interface so that every backend
// runs the same suite: add a factory to kBackends.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "cartas/server/rules.h"
#include "cartas/server/sqlite_storage.h"
#include "cartas/server/storage.h"

namespace {

using namespace server;

// The name becomes part of the test names, so it may hold only letters, digits and underscores.
// Calling open again on the same folder must find the data stored there earlier.
struct Backend {
  const char* name;
  std::function<std::unique_ptr<Storage>(const std::filesystem::path& dir)> open;
};

// Readable names in failure messages.
void PrintTo(const Backend& c, std::ostream* os) { *os << c.name; }

const Backend kBackends[] = {
    {"sqlite",
     [](const std::filesystem::path& dir) {
       return openSqliteStorage((dir / "store.db").string(), std::make_shared<Rules>(7));
     }},
};

// Gives each test an empty folder and a store opened in it, so no test sees accounts made by
// another.
class StorageContract : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    // For a parameterised test name() holds a slash, as in SchemaSurvivesAReopen/sqlite, so this
    // is a nested path and needs create_directories rather than create_directory.
    dir_ = std::filesystem::temp_directory_path() /
           ("cartas-storage-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    store_ = GetParam().open(dir_);
  }
  void TearDown() override {
    // The store is closed before its folder is removed, so that no file in it is still open.
    store_.reset();
    std::filesystem::remove_all(dir_);
  }
  // Returns the position of each lineup card, in squad order. The account must exist, because the
  // result is used without a check.
  std::vector<int> lineupPositions(const std::string& id) {
    std::vector<int> out;
    // Kept in a variable because looping over the dereferenced temporary would leave the loop
    // reading a destroyed result.
    auto squad = store_->squad(id);
    for (const auto& c : *squad)
      if (c.lineup) out.push_back(c.face.pos);
    return out;
  }
  std::filesystem::path dir_;
  std::unique_ptr<Storage> store_;
};

TEST_P(StorageContract, IdentityCreatesOneAccountWithAPlayableSquad) {
  // club only looks an account up, while identity makes one when there is none. The second call
  // below must therefore find the first account and not make another.
  EXPECT_FALSE(store_->club("42").has_value());
  ClubView first = store_->identity("42");
  EXPECT_EQ(first.level, 1);
  EXPECT_EQ(first.coins, kStartingCoins);
  EXPECT_TRUE(Rules::validLineup(lineupPositions("42")));
  ClubView again = store_->identity("42");
  EXPECT_EQ(again.name, first.name);
  EXPECT_EQ(store_->squad("42")->size(), 17u);
  // One human is enough for a full table: the other places are taken by computer clubs.
  EXPECT_EQ(store_->table("42")->size(), static_cast<std::size_t>(kLeagueSize));
}

TEST_P(StorageContract, LeaguesFillUpBeforeANewOneOpens) {
  for (int i = 1; i <= kLeagueSize + 1; ++i) store_->identity(std::to_string(1000 + i));
  // Ten humans fill the first league; the eleventh opens a second one.
  auto nameSet = [&](const std::string& id) {
    std::set<std::string> names;
    auto rows = store_->table(id);
    for (const auto& r : *rows) names.insert(r.name);
    EXPECT_EQ(rows->size(), static_cast<std::size_t>(kLeagueSize));
    EXPECT_EQ(names.size(), rows->size());  // no two clubs of a league share a name
    return names;
  };
  auto first = nameSet("1001");
  auto last = nameSet(std::to_string(1000 + kLeagueSize + 1));
  for (int i = 1; i <= kLeagueSize; ++i)
    EXPECT_TRUE(first.count(store_->club(std::to_string(1000 + i))->name));
  // Checks that the second league is separate, as a member of the first must not appear in it.
  EXPECT_FALSE(last.count(store_->club("1001")->name));
  EXPECT_TRUE(last.count(store_->club(std::to_string(1000 + kLeagueSize + 1))->name));
}

TEST_P(StorageContract, ChestResendIsRecognisedOnlyWhileTheBalanceStands) {
  store_->identity("7");
  ChestOutcome a = store_->buyChest("7", 10, 15, 7500);
  ASSERT_EQ(a.outcome, Outcome::kDone);
  EXPECT_GE(a.card.level, 10);
  EXPECT_LE(a.card.level, 15);
  ChestOutcome resent = store_->buyChest("7", 10, 15, 7500);
  EXPECT_EQ(resent.outcome, Outcome::kRepeated);
  EXPECT_EQ(resent.card.name, a.card.name);
  EXPECT_EQ(resent.card.level, a.card.level);
  // The new squad of 17 plus one card; the resent query returned the same card without adding it
  // again.
  EXPECT_EQ(store_->squad("7")->size(), 18u);
  // A sale stored since then changes the coins: the same query is now a new purchase.
  std::vector<SquadEntry> all;
  auto squad = store_->squad("7");
  for (const auto& c : *squad) all.push_back({c.id, c.lineup});
  // Sends every card back with its lineup flag unchanged, so the coins are the only thing this
  // save alters.
  ASSERT_EQ(store_->saveSquad("7", all, 10000), Outcome::kDone);
  EXPECT_EQ(store_->buyChest("7", 10, 15, 7500).outcome, Outcome::kDone);
  EXPECT_EQ(store_->squad("7")->size(), 19u);
}

TEST_P(StorageContract, SquadSaveTouchesOnlyTheOwnersCards) {
  store_->identity("1");
  store_->identity("2");
  auto mine = *store_->squad("1");
  auto theirs = *store_->squad("2");
  std::vector<SquadEntry> entries;
  for (const auto& c : mine) entries.push_back({c.id, c.lineup});
  // The other player's cards are sent along with their flags turned round, so any write to them
  // would show in the comparison below.
  for (const auto& c : theirs) entries.push_back({c.id, !c.lineup});
  // Drops the first bench card. The player's own cards come first in the list and include bench
  // cards, so it is one of theirs, and leaving it out takes it from the squad.
  entries.erase(std::find_if(entries.begin(), entries.end(), [](const SquadEntry& e) {
    return !e.lineup;
  }));
  EXPECT_EQ(store_->saveSquad("1", entries, 1), Outcome::kDone);
  EXPECT_EQ(store_->squad("1")->size(), mine.size() - 1);
  auto after = *store_->squad("2");
  ASSERT_EQ(after.size(), theirs.size());
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].lineup, theirs[i].lineup);
  // A save that would break the lineup is refused whole.
  EXPECT_EQ(store_->saveSquad("1", {}, 99), Outcome::kRejected);
  EXPECT_EQ(store_->squad("1")->size(), mine.size() - 1);
  // Still the 1 from the accepted save and not 99, so the refused save did not store its coins
  // either.
  EXPECT_EQ(store_->club("1")->coins, 1);
}

TEST_P(StorageContract, AMatchClosesOnceEvenUnderConcurrentResends) {
  store_->identity("5");
  MatchOutcome m = store_->createMatch("5");
  ASSERT_EQ(m.outcome, Outcome::kDone);
  // Asking again while a match is open returns that match instead of making a second one.
  EXPECT_EQ(store_->createMatch("5").match.matchId, m.match.matchId);
  auto cards = store_->matchCards(m.match.matchId);
  ASSERT_TRUE(cards.has_value());
  EXPECT_EQ(cards->size(), 22u);
  MatchResult r{3, 1, 400, 0, 1, 10400, 0};
  std::vector<Outcome> outcomes(6);
  std::vector<std::thread> threads;
  // The vector has its full size before the threads start, so each thread writes to its own
  // element and nothing moves under it.
  for (auto& o : outcomes) threads.emplace_back([&] { o = store_->finishMatch("5", r); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), Outcome::kDone), 1);
  EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), Outcome::kRepeated), 5);
  int played = 0, points = 0;
  auto table = store_->table("5");
  for (const auto& row : *table) played += row.played, points += row.points;
  // One match counts once for each of its two clubs, and its win gives three points in all. A
  // result applied twice would show as 4 and 6.
  EXPECT_EQ(played, 2);
  EXPECT_EQ(points, 3);
  EXPECT_EQ(store_->club("5")->coins, 10400);
}

TEST_P(StorageContract, SchemaSurvivesAReopen) {
  store_->identity("9");
  // The first store is closed before the second opens the folder, so the account can only come
  // from disk.
  store_.reset();
  store_ = GetParam().open(dir_);
  EXPECT_TRUE(store_->club("9").has_value());
}

INSTANTIATE_TEST_SUITE_P(Backends, StorageContract, ::testing::ValuesIn(kBackends),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
