// Cartas FC in a browser. The page that loads this module was served by the
// game server, which answers the game's requests on the same origin; the save
// file and the social stand-in's user live in the browser's storage. The
// browser's animation loop calls one pass of the game per display frame.
#include <emscripten.h>

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "app/web_probe.h"
#include "game/audio/sonidos.h"
#include "game/shell/juego.h"
#include "platform/clock.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/services.h"
#include "platform/social/social_standin.h"
#include "platform/sprites.h"
#include "platform/web/browser_storage.h"
#include "platform/web/browser_text_field.h"
#include "platform/web/console_log.h"
#include "platform/web/fetch_http.h"
#include "platform/web/worker_sound_maker.h"

namespace {

constexpr const char* kSaveFolder = "/save/";
constexpr const char* kAssets = "/assets";

struct WebGame {
  platform::SpriteCatalog sprites{kAssets};
  platform::SdlApp app{sprites, game::kNombreDelJuego};
  platform::BrowserTextField textField{app.dialog()};
  // The sounds are made in a worker: the first frames do not wait for the music.
  platform::SdlAudio audio{game::sonidos(), "",
                           std::make_unique<platform::WorkerSoundMaker>(platform::WorkerSoundMaker::scriptUrl()),
                           /*deviceLater=*/true};
  platform::FetchHttpClient http;
  platform::BrowserIniStore ini{kSaveFolder};
  platform::SocialStandIn social{kSaveFolder};
  platform::Random random;
  platform::SystemClock clock;
  platform::Effects effects{random};
  platform::ConsoleLog log;
  platform::Services services{app.canvas(), audio, http, ini, app.dialog(), social, random, clock, effects, log};
  platform::Engine engine{services};
  // The origin the page came from is the server; the host here only fills the
  // game's addresses, which the fetch client reduces to their paths.
  game::Juego juego{engine, game::Config{"page-origin", CARTAS_ACCESS_VALUE}};
  int lastRoom = -1;
  bool soundsMade = false;
};

// The page's own timing, read by the road test and the benchmark: how long
// each pass took (and how many pictures it rasterised and texts it laid out
// for the first time: what makes a pass long), when each screen was first
// drawn and when every sound was made (from navigation).
EM_JS(void, cartas_frame_timed, (double ms, int room, int entered, int rasters, int texts), {
  const t = Module.cartasTiming || (Module.cartasTiming = {frames: [], firstRoom: {}});
  t.frames.push([ms, room, rasters, texts]);
  if (t.frames.length > 4000) t.frames.splice(0, t.frames.length - 4000);
  if (entered && !(room in t.firstRoom)) t.firstRoom[room] = performance.now();
});
EM_JS(void, cartas_sounds_made, (), {
  const t = Module.cartasTiming || (Module.cartasTiming = {frames: [], firstRoom: {}});
  t.soundsMade = performance.now();
});
EM_JS(void, cartas_expose, (void* game), {
  Module.cartasProbe = () => {
    const text = _cartas_probe(game);
    const probe = JSON.parse(UTF8ToString(text));
    _free(text);
    return probe;
  };
});

void pass(void* p) {
  auto* g = static_cast<WebGame*>(p);
  const double start = emscripten_get_now();
  const platform::SdlCanvas::Stats before = g->app.canvas().stats();
  const bool going = g->app.tick(g->engine);
  const int room = g->engine.room();
  const platform::SdlCanvas::Stats after = g->app.canvas().stats();
  cartas_frame_timed(emscripten_get_now() - start, room, room != g->lastRoom,
                     static_cast<int>(after.rasterisations - before.rasterisations),
                     static_cast<int>(after.textMisses - before.textMisses));
  g->lastRoom = room;
  if (!g->soundsMade && !g->audio.loading()) {
    g->soundsMade = true;
    cartas_sounds_made();
  }
  if (!going) emscripten_cancel_main_loop();
}

void start() {
  try {
    auto* g = new WebGame();  // lives as long as the page
    // The stand-in may have made this browser's user just now.
    platform::persistBrowserStorage();
    g->random.randomize();
    g->juego.iniciar();
    cartas_expose(g);
    emscripten_set_main_loop_arg(pass, g, 0, 0);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cartasfc: %s\n", e.what());
  }
}

}  // namespace

// The page reads the text and frees it.
extern "C" EMSCRIPTEN_KEEPALIVE char* cartas_probe(void* p) {
  auto* g = static_cast<WebGame*>(p);
  return strdup(app::probeJson(g->juego, g->app.dialog()).c_str());
}

int main() {
  platform::mountBrowserStorage(kSaveFolder, start);
  return 0;
}
