// The same seed against the same replies plays the same matches, move for move,
// as the recording made before the match code was last restructured. A change
// meant to alter how a match plays shows up here: look at the difference, and
// if it is the intended one record again with
//   CARTAS_GRABAR_JUGADAS=1 build/tests/bot/test_bot --gtest_filter='BotIdentity.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/match/respuestas.h"
#include "tests/support/fakes.h"
#include "tools/bot/jugador_bot.h"

namespace {

const std::string kGrabacion = std::string(CARTAS_FUENTES) + "/tests/bot/jugadas_grabadas.txt";

// Lineups that reach every rule: weather matches for some cards and not for
// others, forms below the top, and a computer side with a single defender so
// that its defending slots run short once the roulette sends cards off.
std::vector<match_test::Registro> propios() {
  const int pos[11] = {1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4};
  std::vector<match_test::Registro> r;
  for (int i = 0; i < 11; ++i)
    r.push_back({4 + (i * 7) % 11, 60 + (i * 13) % 41, "J" + std::to_string(i + 1), pos[i], i % 4});
  return r;
}
std::vector<match_test::Registro> rivales() {
  const int pos[11] = {1, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4};
  std::vector<match_test::Registro> r;
  for (int i = 0; i < 11; ++i)
    r.push_back(
        {5 + (i * 5) % 9, 50 + (i * 17) % 51, "R" + std::to_string(i + 1), pos[i], (i + 2) % 4});
  return r;
}

std::string jugar(std::uint64_t semilla, int partidos) {
  testing_support::ScriptedServer server;
  server.on("crearIdentidad", "3|7|12|4|250|9000|");
  server.on("crearPartido", "Los Tigres|7|12|2|5|Rayo Norte|9|3|1|24|4321|98765|4455|");
  server.on("descargarPartido2", match_test::descarga(propios(), rivales()));
  server.on("finalizarPartido", "");
  const std::string carpeta =
      (std::filesystem::temp_directory_path() / "cartasfc-bot-identity-XXXXXX").string();
  std::string ruta = carpeta;
  ruta = mkdtemp(ruta.data());
  std::ostringstream out;
  {
    bot::JugadorBot jugador(server, game::Config{"cartas.test", "abcde"}, ruta, "5753202697",
                            semilla, bot::Paciencia{600, false});
    jugador.azar().pin(semilla);
    std::string fallo;
    EXPECT_TRUE(jugador.entrar(fallo)) << fallo;
    for (int n = 0; n < partidos; ++n) {
      const bot::Resultado r = jugador.partido();
      EXPECT_TRUE(r.completo) << r.fallo;
      if (!r.completo) break;
    }
    for (const std::string& l : jugador.jugadas()) out << l << "\n";
    for (const auto& q : server.requestsTo("finalizarPartido")) {
      out << "sent";
      for (const auto& [k, v] : q.query) out << " " << k << "=" << v;
      out << "\n";
    }
  }
  std::filesystem::remove_all(ruta);
  return out.str();
}

}  // namespace

TEST(BotIdentity, SeededMatchesPlayAsRecorded) {
  std::string jugadas;
  for (std::uint64_t semilla : {3u, 7u, 11u, 42u, 99u, 123u, 500u, 2026u})
    jugadas += "seed " + std::to_string(semilla) + "\n" + jugar(semilla, 1);
  if (std::getenv("CARTAS_GRABAR_JUGADAS")) {
    std::ofstream(kGrabacion) << jugadas;
    GTEST_SKIP() << "recorded " << kGrabacion;
  }
  std::ifstream f(kGrabacion);
  std::stringstream grabadas;
  grabadas << f.rdbuf();
  ASSERT_TRUE(f) << "no recording at " << kGrabacion;
  EXPECT_EQ(grabadas.str(), jugadas);
}
