// cartasfc-bot: plays whole matches against a Cartas FC game server, the way a
// player does, through the real game running without a window.
//
//   cartasfc-bot --host 127.0.0.1:PORT --access VALUE [--cacert file | --pin file]
//                --matches N [--id ID] [--patience SECONDS]
//   cartasfc-bot --embedded --matches N
//
// One line per match: its number, the score, and the coins, level and
// experience the game holds afterwards.
// Like the game, the bot rides out a server that fails or does not answer;
// it gives up only when one step has waited --patience seconds (600).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/curl/curl_http.h"
#include "tools/bot/jugador_bot.h"

#if HAVE_CARTAS_SERVER
#include "cartas/server/embedded.h"
#endif

namespace {

// Filled by leer and then passed to jugar by value, because embedded mode writes its own host and,
// when none was given, its own acceso into the copy. The defaults stand for options left out.
struct Opciones {
  std::string host, acceso, cacert, pin, id;
  int partidos = 1;
  int paciencia = 600;
  bool embebido = false;
};

// Returns 2, the exit status for a bad command line, so that a script can tell it from the 1 of a
// run that failed. A null error prints the usage text alone.
int uso(const char* error) {
  if (error) std::fprintf(stderr, "cartasfc-bot: %s\n", error);
  std::fprintf(stderr,
               "usage: cartasfc-bot --host HOST:PORT --access VALUE [--cacert FILE | --pin FILE]\n"
               "                    --matches N [--id ID] [--patience SECONDS]\n"
               "       cartasfc-bot --embedded [--access VALUE] --matches N [--id ID] [--patience "
               "SECONDS]\n");
  return 2;
}

// Options take effect as they are met, so a repeated one keeps its last value. Rules that involve
// two options wait until the loop is over, which leaves the order of the arguments free.
bool leer(int argc, char** argv, Opciones& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Advances i past the value, so the loop does not read it as an option. The next argument is
    // taken whatever it looks like: "--host --pin" makes the host "--pin".
    auto valor = [&](std::string& dest) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      dest = argv[++i];
      return true;
    };
    std::string n;
    if (a == "--host") {
      if (!valor(o.host)) return false;
    } else if (a == "--access") {
      if (!valor(o.acceso)) return false;
    } else if (a == "--cacert") {
      if (!valor(o.cacert)) return false;
    } else if (a == "--pin") {
      if (!valor(o.pin)) return false;
    } else if (a == "--id") {
      if (!valor(o.id)) return false;
    } else if (a == "--matches") {
      if (!valor(n)) return false;
      // atoi gives 0 for text that does not start with a number, so "abc" falls under the same
      // check as 0 or -3.
      o.partidos = std::atoi(n.c_str());
      if (o.partidos < 1) {
        error = "--matches wants a number of 1 or more";
        return false;
      }
    } else if (a == "--patience") {
      if (!valor(n)) return false;
      o.paciencia = std::atoi(n.c_str());
      if (o.paciencia < 1) {
        error = "--patience wants a number of seconds, 1 or more";
        return false;
      }
    } else if (a == "--embedded") {
      o.embebido = true;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  // Only the first conflict found is reported. Success is read from error still being empty, so
  // the caller must pass in an empty string.
  if (!o.cacert.empty() && !o.pin.empty())
    error = "--cacert and --pin exclude each other";
  else if (o.embebido && !o.host.empty())
    error = "--embedded starts its own server; drop --host";
  else if (!o.embebido && (o.host.empty() || o.acceso.empty()))
    error = "--host and --access are needed";
  return error.empty();
}

// mkdtemp replaces the X's inside t's own buffer, so t already holds the real path when it
// succeeds. On failure the result is an empty string.
std::string carpetaTemporal(const char* nombre) {
  std::string t =
      (std::filesystem::temp_directory_path() / (std::string(nombre) + "-XXXXXX")).string();
  return mkdtemp(t.data()) ? t : std::string();
}

// Returns 0 when the requested matches were all completed and 1 at the first failure.
int jugar(Opciones o) {
  platform::CurlHttpOptions http;
  http.caFile = o.cacert;
  // Reading through rdbuf leaves f's own state as the open left it, so the check after the copy
  // catches a file that could not be opened.
  if (!o.pin.empty()) {
    std::ifstream f(o.pin);
    std::stringstream ss;
    ss << f.rdbuf();
    if (!f) {
      std::fprintf(stderr, "cartasfc-bot: cannot read %s\n", o.pin.c_str());
      return 1;
    }
    http.pinnedCertPem = ss.str();
  }

#if HAVE_CARTAS_SERVER
  std::unique_ptr<server::Embedded> servidor;
  std::string datosServidor;
  if (o.embebido) {
    // The server and the game's Config must hold the same access value, so one is settled here
    // before either is built.
    if (o.acceso.empty()) o.acceso = "bot01";
    datosServidor = carpetaTemporal("cartasfc-bot-server");
    servidor = server::Embedded::start({datosServidor, o.acceso});
    // The port is known only once the server runs. Its certificate takes the place of one read
    // from --pin.
    o.host = "127.0.0.1:" + std::to_string(servidor->port());
    http.pinnedCertPem = servidor->certificatePem();
  }
#else
  if (o.embebido) {
    std::fprintf(stderr,
                 "cartasfc-bot: built without the game server; --embedded is not available\n");
    return 1;
  }
#endif

  const std::string carpeta = carpetaTemporal("cartasfc-bot");
  int codigo = 0;
  {
    // The enclosing block ends the player first and then the client it refers to, both before the
    // save folder is deleted and the embedded server stops.
    platform::CurlHttpClient cliente(http);
    const auto semilla =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    bot::JugadorBot jugador(cliente, game::Config{o.host, o.acceso}, carpeta, o.id, semilla,
                            bot::Paciencia{o.paciencia, true});
    std::string fallo;
    // partido starts from the main menu, which entrar has to reach first.
    if (!jugador.entrar(fallo)) {
      std::fprintf(stderr, "cartasfc-bot: %s\n", fallo.c_str());
      codigo = 1;
    } else {
      std::printf("player %s on %s\n", jugador.idJugador().c_str(), o.host.c_str());
      for (int n = 1; n <= o.partidos; ++n) {
        const bot::Resultado r = jugador.partido();
        if (!r.completo) {
          std::fprintf(stderr, "cartasfc-bot: match %d: %s\n", n, r.fallo.c_str());
          codigo = 1;
          // A match that got stuck may not have returned to the main menu, where the next one
          // would have to begin.
          break;
        }
        std::printf("match %d: %d-%d coins %lld level %d exp %lld\n", n, r.gf, r.gc,
                    static_cast<long long>(r.monedas), r.nivel,
                    static_cast<long long>(r.experiencia));
        // Flushed for each match, so that a long run piped to a file or another program shows its
        // progress.
        std::fflush(stdout);
      }
    }
  }
  // With an error_code, a failed clean-up neither throws nor changes the exit status.
  std::error_code ec;
  std::filesystem::remove_all(carpeta, ec);
#if HAVE_CARTAS_SERVER
  // The server stops before the folder with its data is removed.
  servidor.reset();
  if (!datosServidor.empty()) std::filesystem::remove_all(datosServidor, ec);
#endif
  return codigo;
}

}  // namespace

int main(int argc, char** argv) {
  Opciones o;
  std::string error;
  if (argc < 2) return uso(nullptr);
  if (!leer(argc, argv, o, error)) return uso(error.c_str());
  try {
    return jugar(o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cartasfc-bot: %s\n", e.what());
    return 1;
  }
}
