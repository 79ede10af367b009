// By default the client starts the game server inside its own process on
// loopback and pins that server's certificate; a build made with a server host
// talks to that host, checked against the system's trust store.
#include "app/client.h"

#include <SDL.h>

#include <memory>
#include <string>

#include "game/audio/sonidos.h"
#include "game/shell/juego.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/ini_file.h"
#include "platform/random.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/services.h"
#include "platform/sprites.h"

#if HAVE_CARTAS_HTTP_CURL
#include "platform/curl/curl_http.h"
#endif
#if HAVE_CARTAS_SOCIAL_STANDIN
#include "platform/social/social_standin.h"
#endif
#if HAVE_CARTAS_SERVER
#include "cartas/server/embedded.h"
#endif

namespace app {

namespace {

std::string prefFolder() {
  char* p = SDL_GetPrefPath("CartasFC", "CartasFC");
  std::string folder = p ? p : "./";
  SDL_free(p);
  return folder;
}

}  // namespace

int play(const RunOptions& options) {
  platform::SpriteCatalog sprites(platform::defaultAssetsDir());
  platform::SdlApp sdl(sprites, game::kNombreDelJuego);
  const std::string folder = prefFolder();
  // Made once, kept beside the save file (which is wiped at every start; this
  // folder is not).
  platform::SdlAudio audio(game::sonidos(), folder + "cache/sounds");
  sdl.canvas().keepArtIn(folder + "cache/art");
  const std::string access = CARTAS_ACCESS_VALUE;
  std::string host = CARTAS_SERVER_HOST;

#if HAVE_CARTAS_HTTP_CURL
  platform::CurlHttpOptions httpOptions;
#endif
#if HAVE_CARTAS_SERVER
  std::unique_ptr<server::Embedded> embedded;
  if (host.empty()) {
    server::EmbeddedOptions o;
    o.dataDir = folder + "server";
    o.accessValue = access;
    embedded = server::Embedded::start(o);
    host = "127.0.0.1:" + std::to_string(embedded->port());
#if HAVE_CARTAS_HTTP_CURL
    httpOptions.pinnedCertPem = embedded->certificatePem();
#endif
  }
#endif
#if HAVE_CARTAS_HTTP_CURL
  platform::CurlHttpClient http(httpOptions);
#else
#error "the client needs the HTTPS client (platform/curl)"
#endif
#if HAVE_CARTAS_SOCIAL_STANDIN
  platform::SocialStandIn social(folder);
#else
#error "the client needs the social login stand-in (platform/social)"
#endif

  platform::StderrLog log;
  platform::FileIniStore ini(folder, &log);
  platform::Random random;
  random.randomize();
  platform::SystemClock clock;
  platform::Effects effects(random);
  platform::Services services{sdl.canvas(), audio, http, ini, sdl.dialog(), social, random, clock, effects, log};
  platform::Engine engine(services);
  game::Juego juego(engine, game::Config{host, access});
  juego.iniciar();
  sdl.run(engine, [&] { return !options.keepRunning || options.keepRunning(engine); });
  return 0;
}

}  // namespace app
