// What match creation pays for the rival's eleven: a computer club's squad
// made from its id, against the same club's seventeen cards read back from a
// SQLite file as older files keep them, each then cut down to the eleven.
//
//   build/bench/server/bench_rival_squad --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "cartas/server/rules.h"
#include "cartas/server/sqlite_storage.h"

using namespace server;

namespace {

void madeByRule(benchmark::State& state) {
  std::int64_t id = 1000;
  for (auto _ : state) {
    auto eleven = fieldedEleven(Rules::computerSquad(++id));
    benchmark::DoNotOptimize(eleven);
  }
}
BENCHMARK(madeByRule);

void readFromFile(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() /
             ("cartas-rival-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto store = openSqliteStorage((dir / "r.db").string());
  ClubRecord rival;
  store->write([&](StoreWriter& w) {
    rival.league = w.insertLeague();
    rival.name = "Real Sotoalto";
    rival.id = w.insertClub(rival);
    std::vector<NewCard> squad;
    for (const auto& c : Rules::computerSquad(rival.id)) squad.push_back({c.face, c.lineup});
    w.insertCards(rival.id, squad);
  });
  for (auto _ : state) {
    std::vector<CardFace> eleven;
    store->read([&](StoreReader& r) { eleven = fieldedEleven(playingSquad(r, rival)); });
    benchmark::DoNotOptimize(eleven);
  }
  store.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(readFromFile);

}  // namespace

BENCHMARK_MAIN();
