// The record reader over a whole reply, field by field, and the save-file
// parser over a file of many keys. Both should cost time in proportion to
// their input: compare the per-byte figures across sizes.
#include <benchmark/benchmark.h>

#include <string>

#include "game/net/lector.h"
#include "platform/ini_file.h"

namespace {

// Squad-like records of eight fields, about `bytes` long in all.
std::string respuesta(std::size_t bytes) {
  std::string out;
  for (int n = 0; out.size() < bytes; ++n)
    out += std::to_string(n) + "|1|20|100|Jugador " + std::to_string(n) + "|3|100|0|";
  return out;
}

void BM_LectorCampos(benchmark::State& state) {
  const std::string cuerpo = respuesta(static_cast<std::size_t>(state.range(0)));
  std::size_t campos = 0;
  for (auto _ : state) {
    std::string buf = cuerpo;
    game::LectorRegistros r(buf);
    while (!r.resto().empty()) {
      benchmark::DoNotOptimize(r.texto());
      ++campos;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * cuerpo.size()));
  state.counters["fields"] = static_cast<double>(campos) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LectorCampos)->Arg(128 << 10)->Arg(1 << 20)->Arg(8 << 20)->Unit(benchmark::kMillisecond);

std::string archivo(int claves) {
  std::string out = "[CONFIG]\nidJugador=\"5753202697\"\nfb=1\n[MAZO]\n";
  for (int n = 0; n < claves; ++n) out += "CARTA" + std::to_string(n) + "=" + std::to_string(n) + "\n";
  return out;
}

void BM_ParseIni(benchmark::State& state) {
  const std::string contenido = archivo(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(platform::FileIniStore::parse(contenido));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * contenido.size()));
}
BENCHMARK(BM_ParseIni)->Arg(10000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
