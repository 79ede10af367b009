// Objects of the match take the screen's fixed objects once; outside that
// screen they fail at once instead of going quietly on.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>

#include "game/match/analisis.h"
#include "game/match/crear_partido.h"
#include "game/match/jugar_carta_cpu.h"
#include "game/match/partido.h"
#include "game/match/ruleta.h"
#include "tests/support/harness.h"

TEST(Enlace, TheSequencerAndTheRouletteRefuseAScreenWithoutTheMatchsFixedObjects) {
  testing_support::Harness h;
  h.start(game::r_menu);
  EXPECT_THROW(game::crearJugarCartaCPU(h.juego, 0, 0), std::logic_error);
  EXPECT_THROW(
      h.juego.crear<game::ruletaJuego>(game::ruletaJuego::kCentroX, game::ruletaJuego::kCentroY),
      std::logic_error);
}

TEST(Enlace, ObjectsThatNeedTheirScreensFixedObjectsFailAtOnceWithoutThem) {
  // Each is made on a screen that lacks the object it takes when it is made.
  const std::pair<game::Sala, std::function<void(game::Juego&)>> casos[] = {
      {game::r_menu, [](game::Juego& j) { j.crear<game::celebracionGol>(0, 0); }},
      {game::r_versus, [](game::Juego& j) { j.crear<game::mostrarAnalisis>(0, 0); }},
      {game::r_menu, [](game::Juego& j) { j.crear<game::crearPartido>(0, 0); }},
      {game::r_analisis, [](game::Juego& j) { game::cambiarCartasPos(j, 1); }},
  };
  for (const auto& [sala, hacer] : casos) {
    testing_support::Harness h;
    h.start(sala);
    EXPECT_THROW(hacer(h.juego), std::logic_error) << "screen " << static_cast<int>(sala);
  }
}
