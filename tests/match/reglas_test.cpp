// The match's rules on their own, without a screen: tables of cases.
#include "game/match/reglas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using game::Estado;
using game::Jugada;

// A computer lineup: positions as given, nobody sent off.
game::Partido rival(std::vector<int> posiciones, int turno) {
  game::Partido p;
  p.turno = turno;
  for (int i = 1; i <= 11; ++i) p.pos2[i] = posiciones[static_cast<std::size_t>(i - 1)];
  return p;
}

// Draws the given indices in turn, and fails the test if asked for more.
game::Sorteo sorteos(std::vector<int> v) {
  auto i = std::make_shared<std::size_t>(0);
  return [v, i] {
    EXPECT_LT(*i, v.size()) << "drew more often than expected";
    return *i < v.size() ? v[(*i)++] : 1;
  };
}

const std::vector<int> kNormal = {1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4};

}  // namespace

TEST(MatchRules, WhoPlaysWhatEachTurn) {
  struct Caso {
    int turno, pos;
    bool jugador;  // the player may lay a card of this position
  } casos[] = {{1, 3, true}, {1, 4, true}, {1, 1, false}, {1, 2, false},
               {2, 1, true}, {2, 2, true}, {2, 3, false}, {2, 4, false},
               {7, 4, true}, {8, 2, true}, {8, 3, false}};
  for (const Caso& c : casos) {
    game::Partido p;
    p.turno = c.turno;
    EXPECT_EQ(p.puedeJugar(c.pos), c.jugador) << "turn " << c.turno << " position " << c.pos;
    // The computer plays the other group of positions.
    EXPECT_EQ(game::posicionQueJuega(!game::atacaJugador(c.turno), c.pos), !c.jugador);
  }
  EXPECT_FALSE(game::partidoTerminado(8));
  EXPECT_TRUE(game::partidoTerminado(9));
}

TEST(MatchRules, TheSumsDecideAGoalAndEqualSumsGoToTheDefence) {
  struct Caso {
    int turno, jugador, rival;
    Jugada esperada;
  } casos[] = {
      {1, 10, 9, {true, false, true, false}},   // attack scores
      {1, 9, 9, {false, false, false, false}},  // a tie is held by the computer's defence
      {1, 3, 20, {false, false, false, false}},
      {2, 9, 10, {false, true, false, false}},  // the computer scores
      {2, 9, 9, {false, false, false, true}},   // the player's defence holds a tie
      {2, 0, 0, {false, false, false, true}},   // empty slots count 0
      {4, 30, 1, {false, false, false, true}},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(game::decidirGol(c.turno, c.jugador, c.rival), c.esperada)
        << "turn " << c.turno << " " << c.jugador << "-" << c.rival;
    game::Partido p;
    game::anotar(p, c.esperada);
    EXPECT_EQ(p.ataque, c.esperada.ataque ? 1 : 0);
    EXPECT_EQ(p.defensa, c.esperada.defensa ? 1 : 0);
  }
}

TEST(MatchRules, LevelsFromTheDownloadFatigueAndTheRoulette) {
  // Weather doubles before form scales; the level never drops below 1.
  EXPECT_EQ(game::nivelInicial(7, 100, 2, 2), 14);
  EXPECT_EQ(game::nivelInicial(7, 100, 1, 2), 7);
  EXPECT_EQ(game::nivelInicial(7, 50, 2, 2), 7);
  EXPECT_EQ(game::nivelInicial(3, 10, 0, 1), 1);

  struct Caso {
    Estado antes, cansada, mitad;
  } casos[] = {
      {{10, 100}, {5, 50}, {5, 50}},
      {{9, 60}, {1, 10}, {5, 30}},  // 4.5 rounds to 5 when halved
      {{5, 30}, {1, 0}, {3, 15}},   // form never below 0, level never below 1
      {{1, 1}, {1, 0}, {1, 1}},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(game::cansar(c.antes), c.cansada) << c.antes.nivel << "/" << c.antes.forma;
    EXPECT_EQ(game::bajar(c.antes), c.mitad) << c.antes.nivel << "/" << c.antes.forma;
  }
  // A boost goes back to the top form and twice the top level, however often.
  EXPECT_EQ(game::subir({8, 90}), (Estado{16, 90}));
  EXPECT_EQ(game::subir({3, 40}), (Estado{6, 40}));
}

TEST(MatchRules, TheComputersPickFitsTheTurnAndSkipsWhatCannotPlay) {
  // Attacking turn for the player: the computer defends with positions 1 and 2.
  game::Partido p = rival(kNormal, 1);
  EXPECT_EQ(game::elegirRival(p, 0, sorteos({6, 9, 3})), 3);  // 6 and 9 attack, 3 defends
  EXPECT_EQ(game::elegirRival(p, 3, sorteos({3, 2})),
            2);  // the first slot's card is not taken again
  p.expulsado2[4] = 1;
  EXPECT_EQ(game::elegirRival(p, 0, sorteos({4, 5})), 5);  // sent off
  p.turno = 2;
  EXPECT_EQ(game::elegirRival(p, 0, sorteos({1, 11})), 11);

  // A lineup with nothing left that fits: no draw at all.
  game::Partido corta = rival({1, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4}, 1);
  EXPECT_EQ(game::elegirRival(corta, 1, sorteos({})), 0);
  corta.expulsado2[1] = 1;
  EXPECT_EQ(game::elegirRival(corta, 0, sorteos({})), 0);

  // The roulette's target on a defending turn: anyone not sent off.
  game::Partido q = rival(kNormal, 2);
  for (int i = 1; i <= 10; ++i) q.expulsado2[i] = 1;
  EXPECT_EQ(game::objetivoRival(q, sorteos({2, 7, 11})), 11);
  q.expulsado2[11] = 1;
  EXPECT_EQ(game::objetivoRival(q, sorteos({})), 0);
}

TEST(MatchRules, TheRewardForAMatch) {
  struct Caso {
    int ataque, defensa, gf, gc;
    std::int64_t exper, dinero;
    int nivel;
    std::int64_t total, experNueva, dineroNuevo;
    int resul, nivelNuevo;
  } casos[] = {
      // 3 and 2 plays, won, neither unbeaten nor five goals: 100 + 300.
      {3, 2, 3, 1, 1000, 5000, 1, 400, 1400, 5400, 0, 1},
      // A draw with nothing conceded: 0 + 250 + 150.
      {0, 0, 0, 0, 0, 0, 1, 400, 400, 400, 1, 1},
      // Lost: 5 only; past the threshold the level rises and the rest is lost.
      {1, 0, 1, 2, 2490, 10, 1, 25, 0, 35, 2, 2},
      // Five goals: 250 more; exactly on the threshold stays.
      {4, 4, 5, 1, 1790, 0, 1, 710, 2500, 710, 0, 1},
  };
  for (const Caso& c : casos) {
    const game::Recompensa r =
        game::recompensa(c.ataque, c.defensa, c.gf, c.gc, c.exper, c.dinero, c.nivel);
    EXPECT_EQ(r.totalExper, c.total) << c.gf << "-" << c.gc;
    EXPECT_EQ(r.experNueva, c.experNueva) << c.gf << "-" << c.gc;
    EXPECT_EQ(r.dineroNuevo, c.dineroNuevo) << c.gf << "-" << c.gc;
    EXPECT_EQ(r.resul, c.resul) << c.gf << "-" << c.gc;
    EXPECT_EQ(r.nivelNuevo, c.nivelNuevo) << c.gf << "-" << c.gc;
    EXPECT_EQ(r.aumento, c.nivelNuevo - c.nivel);
  }
}
