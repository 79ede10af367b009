// Objects of the match take the screen's fixed objects once; outside that
// screen they fail at once instead of going quietly on.
#include <gtest/gtest.h>

#include <stdexcept>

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
