// The league table read as a league ages: the same read with 0, 5,000 and
// 50,000 played matches in the player's league. Each result was counted
// into both clubs' standings when it was recorded, as the game service does,
// so the read should cost the same at every age.
//
//   build/bench/server/bench_server_table --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "cartas/server/game_service.h"
#include "cartas/server/sqlite_storage.h"

using namespace server;

namespace {

struct League {
  explicit League(int matches) {
    dir = std::filesystem::temp_directory_path() /
          ("cartas-table-bench-" + std::to_string(getpid()) + "-" + std::to_string(matches));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    store = openSqliteStorage((dir / "t.db").string());
    game = std::make_unique<GameService>(*store, rules);
    game->identity("12345678901");
    std::mt19937 rng(7);
    store->write([&](StoreWriter& w) {
      auto me = *w.clubByPlayer("12345678901");
      auto clubs = w.clubsInLeague(me.league);
      std::map<std::int64_t, ClubRecord> byId;
      for (auto& c : clubs) byId[c.id] = c;
      for (int i = 0; i < matches; ++i) {
        std::size_t h = rng() % clubs.size(), a = (h + 1 + rng() % (clubs.size() - 1)) % clubs.size();
        ClubRecord& home = byId[clubs[h].id];
        ClubRecord& away = byId[clubs[a].id];
        MatchRecord m;
        m.league = me.league;
        m.playerClub = m.homeClub = home.id;
        m.opponentClub = m.awayClub = away.id;
        m.id = w.insertMatch(m, {});
        m.status = MatchStatus::kPlayed;
        m.homeGoals = static_cast<int>(rng() % 5);
        m.awayGoals = static_cast<int>(rng() % 5);
        m.finishedAt = i + 1;
        w.updateMatch(m);
        countResult(home.standing, m.homeGoals, m.awayGoals);
        countResult(away.standing, m.awayGoals, m.homeGoals);
      }
      for (auto& [id, c] : byId) w.updateClub(c);
    });
  }
  ~League() {
    game.reset();
    store.reset();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  Rules rules{5};
  std::unique_ptr<Storage> store;
  std::unique_ptr<GameService> game;
};

void TableRead(benchmark::State& state) {
  League league(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(league.game->table("12345678901"));
}
BENCHMARK(TableRead)->Arg(0)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
