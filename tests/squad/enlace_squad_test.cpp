// Objects of the squad screens, the shop and the shirt editor take their
// screen's fixed objects once; outside that screen they fail at once instead
// of going quietly on.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "game/squad/boton_salir_camiseta.h"
#include "game/squad/camiseta_editar.h"
#include "game/squad/mazo_botones.h"
#include "game/squad/mazo_salir.h"
#include "tests/support/harness.h"

TEST(EnlaceSquad, ObjectsRefuseAScreenWithoutTheirFixedObjects) {
  struct Caso {
    std::string nombre;
    std::function<void(game::Juego&)> crear;
  } casos[] = {
      {"cartaJugadorMazo", [](game::Juego& j) { j.crear<game::cartaJugadorMazo>(0, 0); }},
      {"botonMazoDer", [](game::Juego& j) { j.crear<game::botonMazoDer>(0, 0); }},
      {"botonMazoEliminar", [](game::Juego& j) { j.crear<game::botonMazoEliminar>(0, 0); }},
      {"botonSalirMazo", [](game::Juego& j) { j.crear<game::botonSalirMazo>(0, 0); }},
      {"pintura1camiseta", [](game::Juego& j) { j.crear<game::pintura1camiseta>(0, 0); }},
      {"botonSalirCamiseta", [](game::Juego& j) { j.crear<game::botonSalirCamiseta>(0, 0); }},
  };
  for (const Caso& c : casos) {
    testing_support::Harness h;
    h.start(game::r_menu);
    EXPECT_THROW(c.crear(h.juego), std::logic_error) << c.nombre;
  }
}
