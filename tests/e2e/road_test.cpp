#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "cartas/server/embedded.h"
#include "game/account/dialogo_facebook.h"
#include "game/match/analisis.h"
#include "game/match/jugar_carta_cpu.h"
#include "game/match/partido.h"
#include "game/match/ruleta.h"
#include "game/net/lector.h"
#include "game/shell/menu.h"
#include "game/shell/panel_menu_info.h"
#include "platform/curl/curl_http.h"
#include "tests/support/harness.h"

using testing_support::Harness;

namespace {

constexpr const char* kAcceso = "e2e01";

struct Carpeta {
  Carpeta() {
    ruta = (std::filesystem::temp_directory_path() / "cartasfc-e2e-XXXXXX").string();
    ruta = mkdtemp(ruta.data());
  }
  ~Carpeta() { std::filesystem::remove_all(ruta); }
  std::string ruta;
};

// The real game server in this process, the real HTTPS client pinned to its
// certificate, and the game headless in between.
struct Camino {
  Carpeta datos;
  std::mutex mutexAvisos;
  std::vector<std::string> avisos;  // the server's warning lines
  std::unique_ptr<server::Embedded> servidor =
      server::Embedded::start({datos.ruta, kAcceso, [this](std::string_view linea) {
                                 std::lock_guard lock(mutexAvisos);
                                 avisos.emplace_back(linea);
                               }});
  platform::CurlHttpClient curl{{servidor->certificatePem(), "", 10, 5}};
  std::string base = "127.0.0.1:" + std::to_string(servidor->port());
  Harness h{7, game::Config{base, kAcceso}};

  Camino() { h.server.forwardTo(&curl); }

  // Replies come on the wall clock, so a frame that waits for one lasts as
  // long as a real frame: the game's time limits then mean what they say even
  // on a busy machine, and a loopback reply costs a frame or two.
  template <class F>
  bool esperar(F hecho, int frames = 2000) {
    for (int i = 0; i < frames; ++i) {
      if (hecho()) return true;
      h.frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1000 / platform::kFramesPerSecond));
    }
    return hecho();
  }
  bool en(game::Sala s) {
    return esperar([&] { return h.room() == s; });
  }

  // A player's pick: the strongest card of the group on show, switching the
  // group once if it has none. False when the hand has nothing for the turn.
  bool elegir(int hueco) {
    for (int intento = 0; intento < 2; ++intento) {
      game::cartaJugador* mejor = nullptr;
      for (auto* c : h.all<game::cartaJugador>())
        if (c->estado == 0 && c->x > 0 && (!mejor || c->nivel > mejor->nivel)) mejor = c;
      if (mejor) {
        h.pressOn(*mejor);
        h.pressOn(*game::buscarCartaObjetivo(h.juego, hueco));
        return true;
      }
      h.clickOn(*h.find<game::botonListarPorteros>());
    }
    return false;
  }

  void jugarTurno() {
    auto* mazo = h.find<game::descargarMazo>();
    const int turno = mazo->turno;
    elegir(1);
    elegir(2);
    h.clickOn(*h.find<game::botonPelota>());
    ASSERT_NE(h.find<game::jugarCartaCPU>(), nullptr) << "turn " << turno << " did not start";
    ASSERT_TRUE(h.runUntil(
        [&] {
          return h.room() != game::r_juegoCartas || h.find<game::descargarMazo>()->turno > turno;
        },
        1000));
  }

  // One GET of the server's own endpoint, as the game would send it.
  std::string pedir(const std::string& endpoint, const std::string& id) {
    const int peticion = curl.get("https://" + base + "/resources/prueba/kalto/" + endpoint +
                                  ".php?valid=" + kAcceso + "&idJugador=" + id);
    std::vector<platform::HttpEvent> eventos;
    for (int i = 0; i < 5000; ++i) {
      curl.poll(eventos);
      for (const auto& e : eventos)
        if (e.id == peticion) return e.status == 0 ? e.body : "<failed>";
      eventos.clear();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return "<no reply>";
  }
};

}  // namespace

TEST(CaminoCompleto, FromTheFirstStartThroughAWholeMatchAndBackToTheMenu) {
  Camino c;
  Harness& h = c.h;

  // First start: an id is made and the offer shows; refusing it reaches the menu.
  h.start(game::r_inicio);
  ASSERT_TRUE(c.en(game::r_facebook));
  h.clickOn(*h.find<game::botonNoFacebook>());
  ASSERT_TRUE(c.en(game::r_menu));
  const std::string id = h.save().text("CONFIG", "idJugador").value_or("");
  ASSERT_FALSE(id.empty());
  ASSERT_NE(id, "0");

  // Matchmaking and the download.
  h.clickOn(*h.find<game::botonPartido>());
  ASSERT_EQ(h.room(), game::r_versus);
  ASSERT_TRUE(c.en(game::r_juegoCartas));
  ASSERT_TRUE(c.esperar([&] { return h.find<game::descargarMazo>()->descarga == 2; }));
  const std::string club = h.save().text("CONFIG", "equipo").value_or("");
  const int monedasAntes = static_cast<int>(h.save().number("CONFIG", "dinero").value_or(-1));
  EXPECT_EQ(h.all<game::cartaJugador>().size(), 11u);

  h.pressOn(*h.find<game::cronoCartas>());
  h.pressOn(*h.find<game::cronoCartas>());
  ASSERT_EQ(h.find<game::cronoCartas>()->numero, 4);

  for (int turno = 1; turno <= 8; ++turno) {
    SCOPED_TRACE(testing::Message() << "turn " << turno);
    ASSERT_EQ(h.room(), game::r_juegoCartas);
    c.jugarTurno();
  }
  ASSERT_EQ(h.room(), game::r_analisis);
  const int gf = static_cast<int>(h.save().number("PART", "gf").value_or(-1));
  const int gc = static_cast<int>(h.save().number("PART", "gc").value_or(-1));
  auto* analisis = h.find<game::mostrarAnalisis>();
  const int ganancia = analisis->totalExper;
  EXPECT_GT(ganancia, 0);
  ASSERT_TRUE(h.runUntil([&] { return analisis->fase == 6 && analisis->totalExper <= 0; }, 400));

  // The exit, the upload, and the menu with the new balance.
  h.clickOn(*h.find<game::botonSalirAnalisis>());
  ASSERT_EQ(h.room(), game::r_finalizarPartido);
  ASSERT_TRUE(c.en(game::r_menu));
  h.frames(1);
  const int monedas = monedasAntes + ganancia;
  EXPECT_EQ(h.find<game::panelMenuInfo>()->dinero, monedas);
  EXPECT_TRUE(h.shows(std::to_string(monedas)));

  // The server took the result: the club has played one match in its league,
  // and the match is in exactly one of its two lists.
  std::string clasificacion = c.pedir("cartasClasificacion", id);
  game::LectorRegistros tabla(clasificacion);
  int jugados = -1;
  while (tabla.quedaRegistroHastaVacio()) {
    const std::string nombre = tabla.texto();
    const int j = tabla.entero();
    for (int campo = 0; campo < 6; ++campo) tabla.texto();
    if (nombre == club) jugados = j;
  }
  EXPECT_EQ(jugados, 1) << "club " << club;

  int partidos = 0;
  for (const char* lista : {"partidosCasa", "partidosFuera"}) {
    std::string cuerpo = c.pedir(lista, id);
    game::LectorRegistros l(cuerpo);
    while (l.quedaRegistroHastaFin()) {
      const std::string uno = l.texto(), dos = l.texto();
      const int g1 = l.entero(), g2 = l.entero();
      for (int campo = 0; campo < 3; ++campo) l.texto();
      ++partidos;
      const bool enCasa = std::string(lista) == "partidosCasa";
      EXPECT_EQ(enCasa ? uno : dos, club);
      EXPECT_EQ(enCasa ? g1 : g2, gf);
      EXPECT_EQ(enCasa ? g2 : g1, gc);
    }
  }
  EXPECT_EQ(partidos, 1);

  // The server stored what the game reckoned, and took nothing for a
  // correction: the result sent twice (from the analysis and the result
  // screens) counted once.
  std::string cuenta = c.pedir("crearIdentidad", id);
  game::LectorRegistros identidad(cuenta);
  for (int campo = 0; campo < 3; ++campo) identidad.texto();
  EXPECT_EQ(identidad.entero(), h.save().number("CONFIG", "nivel").value_or(-1));
  EXPECT_EQ(identidad.entero64(), h.save().number("CONFIG", "exp").value_or(-1));
  EXPECT_EQ(identidad.entero64(), monedas);
  c.servidor->flushLog();
  std::lock_guard lock(c.mutexAvisos);
  for (const auto& l : c.avisos) EXPECT_EQ(l.find("reckoned"), std::string::npos) << l;
}
