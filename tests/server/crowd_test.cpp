// Many players arriving at the same moment, on every backend: each gets one
// account, and no league ever holds more clubs than a league has.

#include <gtest/gtest.h>

#include <latch>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "backends.h"
#include "cartas/server/game_service.h"

using namespace server;
using namespace testing_server;

namespace {

class Crowd : public BackendTest {};

TEST_P(Crowd, NewAccountsArrivingTogetherFillLeaguesWithoutOverfillingOne) {
  Rules rules(3);
  GameService game(store(), rules, [] { return std::int64_t{1'800'000'000'000}; });
  constexpr int kPlayers = 36;
  std::latch start(kPlayers);
  std::vector<std::thread> threads;
  for (int i = 0; i < kPlayers; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      std::string id = std::to_string(5000 + i);
      game.identity(id);
      game.identity(id);  // a copy racing the others
    });
  }
  for (auto& t : threads) t.join();

  std::map<std::int64_t, std::vector<ClubRecord>> leagues;
  store().read([&](StoreReader& r) {
    for (int i = 0; i < kPlayers; ++i) {
      auto club = r.clubByPlayer(std::to_string(5000 + i));
      ASSERT_TRUE(club.has_value()) << i;
      if (!leagues.count(club->league)) leagues[club->league] = r.clubsInLeague(club->league);
    }
  });
  int humans = 0;
  for (const auto& [league, clubs] : leagues) {
    EXPECT_EQ(clubs.size(), static_cast<std::size_t>(kLeagueSize)) << "league " << league;
    std::set<std::string> names;
    for (const auto& c : clubs) {
      names.insert(c.name);
      humans += c.playerId.empty() ? 0 : 1;
    }
    EXPECT_EQ(names.size(), clubs.size());
  }
  EXPECT_EQ(humans, kPlayers);  // one club each, none lost, none doubled
}

// A login that finds its account unchanged is answered from a read; one
// that must write (a first login, a bonus owed) goes on to a write that looks
// again. Raced on one id, the account is made once and the bonus paid once,
// and every caller is told the same coins.
TEST_P(Crowd, OneIdLoggingInOnManyConnectionsAtOnceGetsOneAccountAndOneBonus) {
  Rules rules(3);
  GameService game(store(), rules, [] { return std::int64_t{1'800'000'000'000}; });
  game.identity("600");
  game.identity("601");
  game.noteSocialLink("600", "700");  // owed to an account not made yet
  game.noteSocialLink("600", "601");  // owed to one that exists
  constexpr int kCallers = 12;
  const std::vector<std::string> ids = {"700", "601", "602"};
  std::latch start(kCallers * static_cast<int>(ids.size()));
  std::vector<std::thread> threads;
  std::mutex seenMutex;
  std::map<std::string, std::set<std::pair<std::string, std::int64_t>>> seen;
  for (const auto& id : ids) {
    for (int i = 0; i < kCallers; ++i) {
      threads.emplace_back([&, id] {
        start.arrive_and_wait();
        std::pair<std::string, std::int64_t> told;
        try {
          ClubView v = game.identity(id);
          told = {v.name, v.coins};
        } catch (const std::exception& e) {
          told = {std::string("failed: ") + e.what(), -1};
        }
        std::lock_guard lock(seenMutex);
        seen[id].insert(told);
      });
    }
  }
  for (auto& t : threads) t.join();

  const std::map<std::string, std::int64_t> owed = {{"700", kStartingCoins + kSocialBonus},
                                                    {"601", kStartingCoins + kSocialBonus},
                                                    {"602", kStartingCoins}};
  for (const auto& [id, coins] : owed) {
    ASSERT_EQ(seen[id].size(), 1u) << id << ": callers were told different accounts or coins";
    EXPECT_EQ(seen[id].begin()->second, coins) << id;
    auto club = readIn(store(), [&](StoreReader& r) { return r.clubByPlayer(id); });
    ASSERT_TRUE(club.has_value()) << id;
    EXPECT_EQ(club->coins, coins) << id;  // what the save file keeps
    EXPECT_EQ(club->name, seen[id].begin()->first) << id;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, Crowd, ::testing::ValuesIn(backends()), backendName);

}  // namespace
