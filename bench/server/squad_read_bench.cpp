// The squad read through the endpoint table (query, access check, service,
// storage, reply body) without the network, on copies of scale.sh's seeds:
// uniformly random accounts, with the squad memory at its default size and
// with none, so that a read from the file at 1k and at 1M accounts can be
// set beside a read answered from memory.
//
//   SQUAD_BENCH_SEEDS=~/.cache/cartasfc/scale-v6-... build/bench/server/bench_squad_read
//
// The seeds' folder holds 1000.db and 1000000.db (scale.sh makes them); each
// size is copied once into the temporary folder and removed at the end.
// Figures are CPU time per read on the calling thread; SQLite's own threads
// (writer, checkpoints) are idle here.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "cartas/server/game_service.h"
#include "cartas/server/sqlite_storage.h"
#include "game_api.h"

using namespace server;

namespace {

constexpr long long kFirstAccount = 700000000001;  // as the seeder numbers them
constexpr const char* kAccess = "bench";

// One copy of each size's seed for the whole run, removed at exit.
class SeedCopies {
 public:
  ~SeedCopies() {
    for (const auto& [accounts, dir] : dirs_) std::filesystem::remove_all(dir);
  }
  std::filesystem::path of(long accounts) {
    const char* seeds = std::getenv("SQUAD_BENCH_SEEDS");
    if (!seeds) throw std::runtime_error("set SQUAD_BENCH_SEEDS to scale.sh's seed folder");
    auto [it, made] = dirs_.try_emplace(accounts);
    if (made) {
      it->second =
          std::filesystem::temp_directory_path() /
          ("cartas-squad-bench-" + std::to_string(getpid()) + "-" + std::to_string(accounts));
      std::filesystem::create_directories(it->second);
      std::filesystem::copy_file(std::filesystem::path(seeds) / (std::to_string(accounts) + ".db"),
                                 it->second / "s.db",
                                 std::filesystem::copy_options::overwrite_existing);
    }
    return it->second / "s.db";
  }

 private:
  std::map<long, std::filesystem::path> dirs_;
} copies;

// range(0): accounts in the seed; range(1): squads kept in memory.
void SquadRead(benchmark::State& state) {
  long accounts = static_cast<long>(state.range(0));
  auto store =
      openSqliteStorage(copies.of(accounts).string(), {}, static_cast<std::size_t>(state.range(1)));
  Rules rules{5};
  GameService game(*store, rules);
  GameApi api(game, kAccess);
  ClientKey client{};
  std::mt19937_64 rng(11);
  std::uniform_int_distribution<long long> pick(0, accounts - 1);
  std::string query;
  for (auto _ : state) {
    query = "valid=bench&idJugador=" + std::to_string(kFirstAccount + pick(rng));
    Reply r = api.handle("organizarMazo2", query, client);
    if (r.status != 200) {
      state.SkipWithError("a seeded account was not found");
      break;
    }
    benchmark::DoNotOptimize(r.body.data());
  }
}
BENCHMARK(SquadRead)
    ->ArgNames({"accounts", "memory"})
    ->Args({1000, 0})
    ->Args({1000000, 0})
    ->Args({1000, static_cast<long>(kDefaultSquadMemory)})
    ->Args({1000000, static_cast<long>(kDefaultSquadMemory)})
    ->MinTime(2)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
