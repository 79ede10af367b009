// The synth with the game's sounds, as a Web Worker the page starts: it makes the sounds
// one call at a time while the page's only thread goes on drawing frames.
// A call names a sound and its rate ("musica1@44100"); the answer is its
// stereo 16-bit samples, or nothing when that sound cannot be made.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/audio/sonidos.h"

extern "C" EMSCRIPTEN_KEEPALIVE void cartas_make_sound(char* data, int size) {
  try {
    const std::string request(data, static_cast<std::size_t>(size > 0 ? size : 0));
    const std::size_t at = request.rfind('@');
    if (at == std::string::npos) throw std::invalid_argument("no rate in '" + request + "'");
    const int rate = std::stoi(request.substr(at + 1));
    const std::vector<std::uint8_t> bytes = platform::stereo16Bytes(platform::synthesize(game::sonidos(), request.substr(0, at), rate));
    emscripten_worker_respond(reinterpret_cast<char*>(const_cast<std::uint8_t*>(bytes.data())),
                              static_cast<int>(bytes.size()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cartasfc synth worker: %s\n", e.what());
    emscripten_worker_respond(nullptr, 0);
  }
}
