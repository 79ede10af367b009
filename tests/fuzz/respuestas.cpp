// Every reply handler of the game fed whatever a server might send: the first
// byte picks the endpoint (its row in the endpoint index), the rest is the
// reply body. The screen is entered, the reply arrives, and the screen runs on
// long enough to read it, build what it shows and draw that.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "game/net/indice.h"
#include "tests/support/harness.h"

namespace {
// Sending, the reply's arrival, its reading, and a few frames of what it built.
constexpr int kFrames = 6;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const game::EntradaIndice& fila = game::kIndice[data[0] % std::size(game::kIndice)];
  testing_support::Harness h;
  h.server.on(std::string(fila.nombre),
              std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  h.start(fila.sala);
  h.frames(kFrames);
  return 0;
}
