#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/match/consejos.h"
#include "game/match/ruleta.h"
#include "game/shell/menu.h"
#include "tests/match/respuestas.h"

using namespace match_test;
using game::consejoPartido;
using testing_support::Harness;

namespace {

std::string enDisco(const Harness& h) {
  std::ifstream f(h.saveFolder() + "/preferencias.ini");
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The hint on show, if any.
std::string consejo(const Harness& h) {
  for (const auto* t : {&consejoPartido::kPonerCartas, &consejoPartido::kPulsarBalon,
                        &consejoPartido::kRuleta, &consejoPartido::kBotonRedondo})
    if (h.shows(*t)) return std::string(*t);
  return {};
}

void jugar(Harness& h, game::cartaJugador* c, int hueco) {
  h.pressOn(*c);
  h.pressOn(*game::buscarCartaObjetivo(h.juego, hueco));
}

}  // namespace

TEST(Consejos, TheFirstMatchOfADeviceExplainsItselfOnceAndTheSettingBringsItBack) {
  Harness h;
  entrarPartidoSinClima(h);
  h.frames(1);
  EXPECT_EQ(consejo(h), consejoPartido::kPonerCartas);
  jugar(h, mano(h).at(0), 1);
  EXPECT_EQ(consejo(h), consejoPartido::kPonerCartas);
  jugar(h, mano(h).at(0), 2);
  h.frames(1);
  EXPECT_EQ(consejo(h), consejoPartido::kPulsarBalon);
  EXPECT_EQ(enDisco(h).find("consejosVistos=1"), std::string::npos);

  // The turn plays out; the roulette comes, then the defending turn.
  h.clickOn(*h.find<game::botonPelota>());
  ASSERT_TRUE(h.runUntil([&] { return h.find<game::ruletaJuego>() != nullptr; }, 2000));
  h.frames(1);
  EXPECT_EQ(consejo(h), consejoPartido::kRuleta);
  ASSERT_TRUE(h.runUntil([&] { return h.find<game::ruletaJuego>() == nullptr; }, 2000));
  h.frames(1);
  EXPECT_EQ(h.find<game::descargarMazo>()->turno, 2);
  EXPECT_EQ(consejo(h), consejoPartido::kBotonRedondo);
  EXPECT_NE(enDisco(h).find("consejosVistos=1"), std::string::npos);

  // A new start wipes the save file but not the device's preferences: the next
  // match shows no hint.
  h.server.silence("crearIdentidad");
  h.start(game::r_inicio);
  entrarPartidoSinClima(h);
  h.frames(2);
  EXPECT_EQ(consejo(h), "");
  EXPECT_EQ(h.find<consejoPartido>(), nullptr);

  // The menu's setting says so, and brings them back for the next match.
  h.start(game::r_menu);
  auto* ajuste = h.find<game::botonConsejos>();
  ASSERT_NE(ajuste, nullptr);
  EXPECT_TRUE(h.shows(game::botonConsejos::kVerOtraVez));
  h.clickOn(*ajuste);
  EXPECT_TRUE(h.shows(game::botonConsejos::kActivados));
  EXPECT_NE(enDisco(h).find("consejosVistos=0"), std::string::npos);
  entrarPartidoSinClima(h);
  h.frames(1);
  EXPECT_EQ(consejo(h), consejoPartido::kPonerCartas);
}
