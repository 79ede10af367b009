#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/match/respuestas.h"
#include "tests/support/fakes.h"
#include "tools/bot/jugador_bot.h"

using testing_support::ScriptedServer;

namespace {

struct Carpeta {
  Carpeta() {
    ruta = (std::filesystem::temp_directory_path() / "cartasfc-bot-test-XXXXXX").string();
    ruta = mkdtemp(ruta.data());
  }
  ~Carpeta() { std::filesystem::remove_all(ruta); }
  std::string ruta;
};

// A server that answers each endpoint only after some failures of a given kind.
struct Inestable {
  ScriptedServer server;
  std::map<std::string, int> intentos;

  void responder(const std::string& endpoint, std::string cuerpo, int fallos, int status) {
    server.on(endpoint, [this, endpoint, cuerpo, fallos, status](const ScriptedServer::Request&) {
      const bool falla = intentos[endpoint]++ < fallos;
      return std::optional<ScriptedServer::Reply>(
          ScriptedServer::Reply{falla ? "" : cuerpo, falla ? status : 0, 0});
    });
  }
};

const char* kPartido = "Los Tigres|7|12|2|5|Rayo Norte|9|3|1|24|4321|98765|4455|";

}  // namespace

TEST(Bot, PlaysThroughFailuresInARowAsTheGameDoes) {
  Inestable s;
  // Failed transfers, each waited out by the game's own time limit, more than
  // three in a row; a refusal that sends the game back to the menu.
  s.responder("crearIdentidad", "3|7|12|4|250|9000|", 4, 1007);
  s.responder("crearPartido", kPartido, 1, 404);
  s.responder("descargarPartido2",
              match_test::descarga(match_test::alineacion("J", 0), match_test::alineacion("R", 0)),
              2, 500);
  s.responder("finalizarPartido", "", 4, 1028);
  Carpeta c;
  bot::JugadorBot jugador(s.server, game::Config{"cartas.test", "abcde"}, c.ruta, "", 5,
                          bot::Paciencia{600, false});
  std::string fallo;
  ASSERT_TRUE(jugador.entrar(fallo)) << fallo;
  const bot::Resultado r = jugador.partido();
  EXPECT_TRUE(r.completo) << r.fallo;
  EXPECT_EQ(s.intentos["crearIdentidad"], 5);
  EXPECT_EQ(s.intentos["crearPartido"], 2);
  EXPECT_EQ(s.intentos["descargarPartido2"], 3);
  EXPECT_GE(s.intentos["finalizarPartido"], 5);
}

TEST(Bot, GivesUpOnAServerThatNeverAnswersOnceItsPatienceIsSpent) {
  ScriptedServer server;
  server.silence("crearIdentidad");
  Carpeta c;
  bot::JugadorBot jugador(server, game::Config{"cartas.test", "abcde"}, c.ruta, "5753202697", 5,
                          bot::Paciencia{100, false});
  std::string fallo;
  EXPECT_FALSE(jugador.entrar(fallo));
  EXPECT_FALSE(fallo.empty());
  // 100 s of the game's clock: the game resent its request on every restart.
  const auto n = server.requestsTo("crearIdentidad").size();
  EXPECT_GE(n, 100u * 60 / 1501);
  EXPECT_LE(n, 100u * 60 / 1501 + 2);
}
