// The metrics hook a request pays, alone: one counter and one histogram of
// its endpoint, from one thread and from four at once (the server's network
// threads, all answering the same endpoint: the worst case for sharing).
#include <benchmark/benchmark.h>

#include "metrics.h"

namespace {

server::Metrics& shared() {
  static server::Metrics m;  // one registry for every thread of a run
  return m;
}

void BM_RequestHook(benchmark::State& state) {
  auto& m = shared();
  const int healthz = server::Metrics::endpointIndex("healthz");
  double seconds = 0.00012;
  for (auto _ : state) {
    m.request(healthz, 200, seconds);
    benchmark::DoNotOptimize(seconds);
  }
}
BENCHMARK(BM_RequestHook)->Threads(1)->Threads(4)->UseRealTime();

// The same with the endpoint looked up by name, as the front does per request.
void BM_RequestHookByName(benchmark::State& state) {
  auto& m = shared();
  std::string name = "organizarMazo2";
  for (auto _ : state) m.request(server::Metrics::endpointIndex(name), 200, 0.0003);
}
BENCHMARK(BM_RequestHookByName)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
