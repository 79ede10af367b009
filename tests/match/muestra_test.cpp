#include <gtest/gtest.h>

#include "game/match/muestra_partido.h"
#include "game/shell/paleta.h"
#include "tests/match/respuestas.h"

using namespace match_test;
using testing_support::Harness;

// The sample match the tools show: from the versus screen into a board set in
// the middle of a turn, with the shirts of the versus reply on the slots.
TEST(Muestra, FromTheVersusScreenToABoardInMidTurn) {
  Harness h;
  h.server.on("crearPartido", game::muestraRespuestaCrearPartido());
  h.server.on("descargarPartido2", [&h](const testing_support::ScriptedServer::Request&) {
    return std::optional<testing_support::ScriptedServer::Reply>(
        {game::muestraRespuestaDescarga(h.juego.g.tiempo), 0, 0});
  });
  h.start(game::r_versus);
  ASSERT_TRUE(h.runUntil(
      [&] {
        auto* m = h.find<game::descargarMazo>();
        return m && m->descarga == 2;
      },
      100));
  game::prepararMitadDeTurno(h.juego);
  h.frames(1);

  auto* m = h.find<game::descargarMazo>();
  const auto s = h.save();
  for (int n = 1; n <= 4; ++n) {
    auto* o = game::buscarCartaObjetivo(h.juego, n);
    EXPECT_EQ(o->ocupado, 1);
    EXPECT_EQ(m->puedeJugar(o->pos), n <= 2);
    const char* sec = n <= 2 ? "CONFIG" : "VERSUS";
    EXPECT_EQ(o->tipoD, *s.number(sec, "d1"));
    EXPECT_EQ(o->c2, game::devuelveColorIndice(static_cast<int>(*s.number(sec, "c2"))));
  }
  EXPECT_NE(h.text("¡LISTO!"), nullptr);
  EXPECT_EQ(mano(h).size(), 1u);
  // Some cards favour the weather, so the board shows the highlight somewhere.
  int favorecidas = 0;
  for (auto* c : h.all<game::cartaJugador>()) favorecidas += c->clima == h.juego.g.tiempo;
  EXPECT_GT(favorecidas, 0);
}
