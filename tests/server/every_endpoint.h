#pragma once

// A short game through every endpoint of the game service, for tests that
// look at every statement a storage runs.

#include <vector>

#include <gtest/gtest.h>

#include "cartas/server/game_service.h"

namespace testing_server {

inline void playEveryEndpoint(server::Storage& store) {
  using namespace server;
  Rules rules{3};
  std::int64_t now = 1'800'000'000'000;
  GameService game(store, rules, [&] { return now; });
  // Enough players to fill a league, take computer clubs' places and open another.
  for (int i = 1; i <= kLeagueSize + 1; ++i) game.identity(std::to_string(i));
  game.noteSocialLink("50", "1");
  game.identity("50");
  auto m = game.createMatch("1");
  EXPECT_EQ(m.outcome, Outcome::kDone);
  game.matchCards(m.match.matchId);
  game.finishMatch("1", {2, 1, 10, 0, 1, 10100, 0});
  ++now;
  game.createMatch("1");
  auto squad = *game.squad("1");
  std::vector<SquadEntry> keep;
  for (const auto& c : squad) keep.push_back({c.id, c.lineup});
  keep.pop_back();  // sells a reserve
  game.saveSquad("1", keep, 12000);
  game.buyChest("1", 10, 15, 9500);
  game.saveShirt("1", {3, 4, 5}, "Club Nuevo");
  game.club("1");
  game.table("1");
  game.results("1", true);
  game.results("1", false);
}

}  // namespace testing_server
