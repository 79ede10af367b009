#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>

#include "game/match/jugar_carta_cpu.h"
#include "game/match/ruleta.h"
#include "game/shell/redondeo.h"
#include "tests/match/respuestas.h"

using namespace match_test;
using testing_support::Harness;

namespace {

// A match whose cards all favour a weather other than the match's, so that
// their levels are the downloaded ones scaled by form.
struct Partido {
  Harness h;
  explicit Partido(std::vector<Registro> propios, std::vector<Registro> rivales,
                   std::uint64_t semilla = 1)
      : h(semilla) {
    entrarPartido(h, [propios, rivales](int t) {
      auto p = propios, r = rivales;
      for (auto* lado : {&p, &r})
        for (Registro& x : *lado) x.clima = otroClima(t);
      return descarga(p, r);
    });
  }
  game::descargarMazo* mazo() { return h.find<game::descargarMazo>(); }
  game::cartaObjetivo* hueco(int n) { return game::buscarCartaObjetivo(h.juego, n); }
  game::panelMarcadorPartido* marcador() { return h.find<game::panelMarcadorPartido>(); }

  void empezarTurno(int turno) {
    mazo()->turno = turno;
    h.find<game::botonListarPorteros>()->pos = 1;
    game::cambiarCartasPos(h.juego, 1);
  }
  // What a player does: shows the card's group, picks the card, presses the slot.
  void poner(int indice, int n) {
    for (int i = 0; i < 4 && carta(h, indice)->x < 0; ++i)
      h.clickOn(*h.find<game::botonListarPorteros>());
    ASSERT_GT(carta(h, indice)->x, 0) << "card " << indice << " never showed in the hand";
    h.pressOn(*carta(h, indice));
    h.pressOn(*hueco(n));
  }
  void pulsarPelota() { h.clickOn(*h.find<game::botonPelota>()); }
  // Plays the turn up to the roulette, which the sequencer's last step makes.
  void jugar(int a, int b) {
    poner(a, 1);
    poner(b, 2);
    pulsarPelota();
    ASSERT_TRUE(h.runUntil([&] { return h.find<game::ruletaJuego>() != nullptr; }, 2000));
  }
  // Brings the wheel to rest on a sector and runs the roulette to its end.
  void acabarRuleta(int sector = game::ruletaJuego::kGol) {
    constexpr float kAnguloCentro[4] = {150, 60, 330, 240};  // sector's middle under the pointer
    h.juego.g.velocidadRuleta = 0;
    for (auto* pieza : h.all<game::piezaRuleta>()) pieza->angle = kAnguloCentro[sector];
    ASSERT_TRUE(h.runUntil([&] { return h.find<game::ruletaJuego>() == nullptr; }, 400));
  }
  // Runs the sequencer until it has done `pasos` of its steps.
  void hastaPaso(int pasos) {
    ASSERT_TRUE(h.runUntil(
        [&] {
          auto* s = h.find<game::jugarCartaCPU>();
          return s && s->paso >= pasos;
        },
        2000));
  }
};

// Every card at the same level and full form unless a test says otherwise.
std::vector<Registro> plana(const std::string& prefijo, int nivel) {
  auto r = alineacion(prefijo, 0);
  for (Registro& x : r) x.nivel = nivel;
  return r;
}

}  // namespace

TEST(Secuenciador, TiesGoToTheDefendingSideOnBothTurnKinds) {
  // The player's two cards against any two of the computer's, all of one level
  // per side; sums 2*propio against 2*rival.
  struct Caso {
    int turno, propio, rival;
    int gol1, gol2, ataque, defensa;
  } casos[] = {
      {1, 5, 5, 0, 0, 0, 0},                         // attacking tie: nothing
      {1, 6, 5, 1, 0, 1, 0},                         // attack scores
      {1, 4, 5, 0, 0, 0, 0}, {2, 5, 5, 0, 0, 0, 1},  // defending tie: the defence holds
      {2, 6, 5, 0, 0, 0, 1}, {2, 4, 5, 0, 1, 0, 0},  // the computer scores
  };
  for (const Caso& c : casos) {
    Partido p(plana("J", c.propio), plana("R", c.rival));
    p.empezarTurno(c.turno);
    const int a = c.turno == 1 ? 6 : 2, b = c.turno == 1 ? 7 : 3;
    p.jugar(a, b);
    SCOPED_TRACE(testing::Message() << "turno " << c.turno << " " << c.propio << " vs " << c.rival);
    EXPECT_EQ(p.marcador()->marcador1, c.gol1);
    EXPECT_EQ(p.marcador()->marcador2, c.gol2);
    EXPECT_EQ(p.mazo()->ataque, c.ataque);
    EXPECT_EQ(p.mazo()->defensa, c.defensa);
    EXPECT_EQ(p.h.audio.timesPlayed("celebracion"), c.gol1 + c.gol2);
  }
}

TEST(Secuenciador, TheComputerDefendsWhileThePlayerAttacksAndAttacksWhileHeDefends) {
  for (int turno : {1, 2}) {
    for (std::uint64_t semilla = 1; semilla <= 8; ++semilla) {
      Partido p(plana("J", 5), plana("R", 5), semilla);
      p.empezarTurno(turno);
      p.poner(turno == 1 ? 6 : 2, 1);
      p.poner(turno == 1 ? 7 : 3, 2);
      p.pulsarPelota();
      p.hastaPaso(2);
      const auto* m = p.mazo();
      const int i3 = p.hueco(3)->indice, i4 = p.hueco(4)->indice;
      ASSERT_NE(i3, 0);
      ASSERT_NE(i4, 0);
      EXPECT_NE(i3, i4) << "the two computer slots hold one card";
      for (int i : {i3, i4}) {
        const int pos = m->pos2[i];
        EXPECT_TRUE(turno == 1 ? (pos == 1 || pos == 2) : (pos == 3 || pos == 4))
            << "turno " << turno << " played position " << pos;
      }
      EXPECT_EQ(p.hueco(3)->nombre, m->nombre2[i3]);
      EXPECT_EQ(p.hueco(4)->nivel, m->nivel2[i4]);
    }
  }
}

TEST(Secuenciador, FiveStepsEachWaitingTheDelaySetAtThatMoment) {
  Partido p(plana("J", 5), plana("R", 5));
  p.poner(6, 1);
  p.poner(7, 2);
  p.pulsarPelota();
  const long soltada = p.h.engine.frameCount();
  auto* s = p.h.find<game::jugarCartaCPU>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->x, p.h.find<game::botonPelota>()->x);
  EXPECT_EQ(s->sprite, "Spr_jugarCartaCPU");
  EXPECT_FLOAT_EQ(s->imageSpeed, 0.2f);
  // First delay at x1: the first step comes 60 frames after the release's frame.
  p.h.frames(59);
  EXPECT_EQ(s->paso, 0);
  EXPECT_EQ(p.h.audio.timesPlayed("sonidoInvocar"), 2);  // the two slots pressed
  p.h.frames(1);
  EXPECT_EQ(s->paso, 1);
  EXPECT_EQ(p.h.audio.timesPlayed("sonidoInvocar"), 3);
  EXPECT_EQ(p.hueco(3)->ocupado, 1);
  EXPECT_EQ(p.hueco(4)->ocupado, 0);
  // Speeding up now changes the delays set from here on, not the one running.
  p.h.pressOn(*p.h.find<game::cronoCartas>());  // x2: 30 frames
  p.h.frames(58);
  EXPECT_EQ(s->paso, 1);
  p.h.frames(1);
  EXPECT_EQ(s->paso, 2);
  EXPECT_EQ(p.hueco(4)->ocupado, 1);
  p.h.frames(29);
  EXPECT_EQ(s->paso, 2);
  p.h.frames(1);
  EXPECT_EQ(s->paso, 3);
  EXPECT_EQ(p.h.audio.timesPlayed("sonidoInvocar"), 4 + 4);  // step 2 and all four slots at step 3
  p.h.frames(30);
  EXPECT_EQ(s->paso, 4);
  EXPECT_EQ(p.h.audio.timesPlayed("sonidoCansancio"), 4);
  p.h.frames(29);
  EXPECT_NE(p.h.find<game::jugarCartaCPU>(), nullptr);
  EXPECT_EQ(p.h.find<game::ruletaJuego>(), nullptr);
  p.h.frames(1);
  // The sequencer went and the roulette came in the same frame.
  EXPECT_EQ(p.h.find<game::jugarCartaCPU>(), nullptr);
  EXPECT_NE(p.h.find<game::ruletaJuego>(), nullptr);
  // Two delays at x1 and three at x2, every one of them whole.
  EXPECT_EQ(p.h.engine.frameCount() - soltada, 2 * 60 + 3 * 30);
}

TEST(Secuenciador, FatigueCompoundsOnTheLevelTheCardAlreadyHas) {
  // A level 10 card at form 80 plays at level 8. On both sides.
  auto propios = plana("J", 5);
  propios[5] = {10, 80, "Cansado", 3, 0};
  auto rivales = plana("R", 10);
  for (Registro& r : rivales) r.forma = 80;
  Partido p(propios, rivales);
  p.empezarTurno(1);
  p.jugar(6, 7);
  game::cartaJugador* c = carta(p.h, 6);
  EXPECT_EQ(c->forma, 30);
  EXPECT_EQ(c->nivel, 2);  // 8 x 30 / 100 = 2.4
  EXPECT_EQ(c->estado, 0);
  // The computer's two cards tired alike.
  int cansadas = 0;
  for (int i = 1; i <= 11; ++i)
    if (p.mazo()->forma2[i] == 30) {
      EXPECT_EQ(p.mazo()->nivel2[i], 2);
      ++cansadas;
    }
  EXPECT_EQ(cansadas, 2);

  // Played again: form 0 and level 1, and it stays there. The roulettes in
  // between give goals, which touch no card.
  p.acabarRuleta();
  for (int vez = 0; vez < 2; ++vez) {
    p.empezarTurno(1);
    p.jugar(6, 8);
    EXPECT_EQ(c->forma, 0);
    EXPECT_EQ(c->nivel, 1);
    p.acabarRuleta();
  }
}

TEST(Secuenciador, TheHandBackReturnsLevelsAndEmptiesTheSlots) {
  Partido p(plana("J", 5), plana("R", 5));
  p.jugar(6, 7);
  for (int n = 1; n <= 4; ++n) {
    const auto* o = p.hueco(n);
    EXPECT_EQ(o->ocupado, 0) << "slot " << n;
    EXPECT_EQ(o->indice, 0);
    EXPECT_EQ(o->nivel, 0);
    EXPECT_EQ(o->forma, 0);
    EXPECT_EQ(o->nombre, "");
  }
  for (int i : {6, 7}) {
    EXPECT_EQ(carta(p.h, i)->estado, 0);
    EXPECT_EQ(carta(p.h, i)->forma, 50);
    EXPECT_EQ(carta(p.h, i)->nivel, 3);  // 5 x 50 / 100 = 2.5, a half rounds up
    // Back in the hand but not on the row until the roulette ends.
    EXPECT_LT(carta(p.h, i)->x, 0);
  }
}

TEST(Secuenciador, ASentOffCardIsNeverPlayedByTheComputer) {
  // Goalkeeper and two defenders sent off: only defenders 4 and 5 can defend.
  for (std::uint64_t semilla = 1; semilla <= 20; ++semilla) {
    Partido p(plana("J", 5), plana("R", 5), semilla);
    for (int i : {1, 2, 3}) p.mazo()->expulsado2[i] = 1;
    p.poner(6, 1);
    p.poner(7, 2);
    p.pulsarPelota();
    p.hastaPaso(2);
    const std::set<int> jugadas{p.hueco(3)->indice, p.hueco(4)->indice};
    EXPECT_EQ(jugadas, (std::set<int>{4, 5})) << "seed " << semilla;
  }
}

TEST(Secuenciador, WithoutCardsToPlayTheComputerLeavesItsSlotEmpty) {
  // How many of the computer's defending cards remain, and what it then plays.
  struct Caso {
    std::vector<int> expulsados;
    int ocupados;
  } casos[] = {
      {{1, 2, 3, 4}, 1},     // one defender left: the first slot only
      {{1, 2, 3, 4, 5}, 0},  // none at all
  };
  for (const Caso& c : casos) {
    Partido p(plana("J", 5), plana("R", 5));
    for (int i : c.expulsados) p.mazo()->expulsado2[i] = 1;
    p.poner(6, 1);
    p.poner(7, 2);
    p.pulsarPelota();
    p.hastaPaso(3);
    EXPECT_EQ(p.hueco(3)->ocupado + p.hueco(4)->ocupado, c.ocupados);
    EXPECT_EQ(p.hueco(4)->nivel, 0);
    EXPECT_EQ(p.hueco(3)->nivel + p.hueco(4)->nivel, c.ocupados * 5);
    // The player's 10 against 5 or nothing scores, and the turn runs on.
    EXPECT_EQ(p.marcador()->marcador1, 1);
    p.hastaPaso(4);
    EXPECT_EQ(p.hueco(4)->nivel, 0) << "an empty slot does not tire into a card";
    ASSERT_TRUE(p.h.runUntil([&] { return p.h.find<game::ruletaJuego>() != nullptr; }, 200));
  }
}

TEST(Secuenciador, TheEndIndicesComeUpHalfAsOftenAndRefusalsKeepTheWeights) {
  // A rounded draw from 1 to 11 gives index 1 and 11 half the weight of the
  // others; a refused pick is drawn again, so the acceptable ones keep their
  // relative weights.
  struct Caso {
    int turno;
    bool todosAtacan;  // every opponent card a midfielder, or the usual lineup
    std::map<int, double> esperado;
  } casos[] = {
      {2, true, {{1, 1.0 / 20}, {2, 1.0 / 10}, {6, 1.0 / 10}, {10, 1.0 / 10}, {11, 1.0 / 20}}},
      // Defending with the lineup's goalkeeper (index 1) and four defenders.
      {1, false, {{1, 1.0 / 9}, {2, 2.0 / 9}, {3, 2.0 / 9}, {4, 2.0 / 9}, {5, 2.0 / 9}}},
  };
  for (const Caso& c : casos) {
    auto rivales = plana("R", 5);
    if (c.todosAtacan)
      for (Registro& r : rivales) r.pos = 3;
    Partido p(plana("J", 5), rivales, 2024);
    p.mazo()->turno = c.turno;
    std::map<int, int> veces;
    const int n = 20000;
    for (int i = 0; i < n; ++i) ++veces[game::elegirCartaRival(p.h.juego, *p.mazo(), 3)];
    for (auto [indice, prob] : c.esperado)
      EXPECT_NEAR(veces[indice] / double(n), prob, 0.01)
          << "turno " << c.turno << " index " << indice;
    if (!c.todosAtacan) {
      EXPECT_EQ(veces.size(), 5u) << "only the defending cards are picked";
    }
  }
}

TEST(Secuenciador, LevelsAtTheEndOfIntFromTheServerStillDoubleAndAddUp) {
  // Cards of the match weather double; any two add up. At the end of int both
  // overflowed and turned a sure goal into none.
  {
    Harness h;
    entrarPartido(h, [](int t) {
      auto p = alineacion("J", t), r = alineacion("R", t);
      for (Registro& x : p) x.nivel = INT_MAX;
      for (Registro& x : r) x.nivel = INT_MAX;
      return descarga(p, r);
    });
    // Doubled, then scaled by form: at the top of the game's numbers, not wrapped round.
    EXPECT_EQ(carta(h, 6)->nivel, game::kTopeEntero);
    EXPECT_EQ(h.find<game::descargarMazo>()->nivel2[6], game::kTopeEntero);
  }
  Partido p(plana("J", INT_MAX), plana("R", 1));
  p.empezarTurno(1);
  p.jugar(6, 7);
  EXPECT_EQ(p.marcador()->marcador1, 1);
  EXPECT_EQ(p.mazo()->ataque, 1);
}
