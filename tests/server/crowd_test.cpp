// Many players arriving at the same moment, on every backend: each gets one
// account, and no league ever holds more clubs than a league has.

#include <gtest/gtest.h>

#include <latch>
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

INSTANTIATE_TEST_SUITE_P(Backends, Crowd, ::testing::ValuesIn(backends()), backendName);

}  // namespace
