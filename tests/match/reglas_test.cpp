// The match's rules on their own, without a screen: tables of cases.
#include "game/match/reglas.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/shell/redondeo.h"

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

namespace {

// A loaded match without weather bonus: the player's lineup in the usual
// shape at levels 11..21 (form 100), the computer's at 31..41.
game::Partido cargado(int turno) {
  game::Partido p;
  p.turno = turno;
  for (int i = 1; i <= 11; ++i) {
    const int pos = kNormal[static_cast<std::size_t>(i - 1)];
    game::Carta c;
    c.nivel = 10 + i;
    c.nombre = "J" + std::to_string(i);
    c.pos = pos;
    game::cargarPropia(p, i, c, 1);
    c.nivel = 30 + i;
    c.nombre = "R" + std::to_string(i);
    game::cargarRival(p, i, c, 1);
  }
  return p;
}

}  // namespace

TEST(MatchRules, TheHandShowsTheTurnsPositionsAndTheTableIsSetWhenNothingIsLeftToLay) {
  struct Caso {
    int turno, pedida, mostrada;
  } casos[] = {{1, 1, 3}, {1, 2, 3}, {1, 3, 3}, {1, 4, 4},
               {2, 1, 1}, {2, 2, 2}, {2, 3, 1}, {2, 4, 1}};
  for (const Caso& c : casos)
    EXPECT_EQ(game::posicionMostrable(c.turno, c.pedida), c.mostrada) << c.turno << "/" << c.pedida;

  game::Partido p = cargado(2);
  EXPECT_EQ(game::cartasDeMano(p, 2), (std::vector<int>{2, 3, 4, 5}));
  game::tomarPropia(p, 1, 3);
  p.propias[3].estado = 1;
  p.propias[5].expulsado = 1;
  EXPECT_EQ(game::cartasDeMano(p, 2), (std::vector<int>{2, 4})) << "on the table or sent off";
  EXPECT_FALSE(game::mesaLista(p, true)) << "a defender still waits for slot 2";

  // Nothing of the turn's positions left in the hand: an empty slot counts 0.
  for (int i : {1, 2, 4}) p.propias[static_cast<std::size_t>(i)].expulsado = 1;
  EXPECT_FALSE(game::mesaLista(p, false)) << "not before the match has loaded";
  EXPECT_TRUE(game::mesaLista(p, true));
  game::tomarPropia(p, 2, 6);
  EXPECT_TRUE(game::mesaLista(p, false)) << "two cards on the table need nothing else";
}

TEST(MatchRules, ATurnOnTheTableScoresTiresAndHandsTheCardsBack) {
  struct Caso {
    int turno;
    int propias[2];  // the player's cards in slots 1 and 2 (0: empty)
    int rivales[2];
    int gf, gc, ataque, defensa;
  } casos[] = {
      // Attacking: 19 + 21 = 40 against the defenders 32 + 33.
      {1, {9, 11}, {2, 3}, 0, 0, 0, 0},
      // Defending: 11 + 12 against the forwards 39 + 40: the computer scores.
      {2, {1, 2}, {9, 10}, 0, 1, 0, 0},
      // Attacking against one defender only (the other slot empty): 40 > 33.
      {1, {9, 11}, {3, 0}, 1, 0, 1, 0},
      // Defending with one card against nothing: held.
      {2, {2, 0}, {0, 0}, 0, 0, 0, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message()
                 << "turn " << c.turno << " slots " << c.propias[0] << "," << c.propias[1] << " v "
                 << c.rivales[0] << "," << c.rivales[1]);
    game::Partido p = cargado(c.turno);
    for (int k = 0; k < 2; ++k) {
      if (c.propias[k]) {
        game::tomarPropia(p, 1 + k, c.propias[k]);
        p.propias[static_cast<std::size_t>(c.propias[k])].estado = 1;
      } else {
        game::vaciar(p.mesa[static_cast<std::size_t>(1 + k)]);
      }
      if (c.rivales[k])
        game::tomarRival(p, 3 + k, c.rivales[k]);
      else
        game::vaciar(p.mesa[static_cast<std::size_t>(3 + k)]);
    }
    game::jugarMesa(p);
    EXPECT_EQ(p.marcador1, c.gf);
    EXPECT_EQ(p.marcador2, c.gc);
    EXPECT_EQ(p.ataque, c.ataque);
    EXPECT_EQ(p.defensa, c.defensa);

    game::cansarMesa(p);
    EXPECT_EQ(p.mesa[2].nivel, c.propias[1] ? game::cansar({10 + c.propias[1], 100}).nivel : 0)
        << "an empty slot stays at 0";
    game::devolverMesa(p);
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(p.mesa[static_cast<std::size_t>(1 + k)].ocupado, 0);
      if (const int i = c.propias[k]) {
        EXPECT_EQ(p.propias[static_cast<std::size_t>(i)].forma, 50);
        EXPECT_EQ(p.propias[static_cast<std::size_t>(i)].nivel, game::escalarPorForma(10 + i, 50));
        EXPECT_EQ(p.propias[static_cast<std::size_t>(i)].estado, 0) << "back in the hand";
      }
      if (const int i = c.rivales[k]) {
        EXPECT_EQ(p.forma2[static_cast<std::size_t>(i)], 50);
      }
    }
    EXPECT_EQ(p.propias[7].forma, 100) << "a card that did not play keeps its form";
  }
}

TEST(MatchRules, EachRouletteOutcomeOnTheSideThatAttacked) {
  using game::Resultado;
  struct Caso {
    int turno;
    Resultado r;
    int gf, gc;
    int nivel, forma, expulsado;  // the target afterwards
  } casos[] = {
      // Target: the player's card 9 (level 19, top level 19) or the computer's 4 (34).
      {1, Resultado::Gol, 1, 0, 19, 100, 0},  {1, Resultado::Subir, 0, 0, 38, 100, 0},
      {1, Resultado::Bajar, 0, 0, 10, 50, 0}, {1, Resultado::Eliminar, 0, 0, 19, 100, 1},
      {2, Resultado::Gol, 0, 1, 34, 100, 0},  {2, Resultado::Subir, 0, 0, 68, 100, 0},
      {2, Resultado::Bajar, 0, 0, 17, 50, 0}, {2, Resultado::Eliminar, 0, 0, 34, 100, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << "turn " << c.turno << " outcome " << static_cast<int>(c.r));
    game::Partido p = cargado(c.turno);
    // The player's draw picks the ninth of the eleven still in (index 8);
    // the computer's draws 4.
    game::elegirObjetivoRuleta(
        p, [](int n) { return n == 11 ? 8 : -1; }, sorteos({4}));
    ASSERT_TRUE(p.ruleta.hayObjetivo);
    const bool propia = c.turno == 1;
    EXPECT_EQ(propia ? p.ruleta.objetivo : p.ruleta.indiceRival, propia ? 9 : 4);
    game::aplicarRuleta(p, static_cast<int>(c.r));
    EXPECT_EQ(p.marcador1, c.gf);
    EXPECT_EQ(p.marcador2, c.gc);
    EXPECT_EQ(propia ? p.propias[9].nivel : p.nivel2[4], c.nivel);
    EXPECT_EQ(propia ? p.propias[9].forma : p.forma2[4], c.forma);
    EXPECT_EQ(propia ? p.propias[9].expulsado : p.expulsado2[4], c.expulsado);
  }

  // The player's target is drawn among the cards still in, in indice order,
  // and a draw of n (the top of the range) is drawn again.
  game::Partido p = cargado(1);
  for (int i = 1; i <= 9; ++i) p.propias[static_cast<std::size_t>(i)].expulsado = 1;
  std::vector<int> pedidos;
  game::elegirObjetivoRuleta(
      p,
      [&, v = std::vector<int>{2, 1}](int n) mutable {
        pedidos.push_back(n);
        const int r = v.front();
        v.erase(v.begin());
        return r;
      },
      sorteos({}));
  EXPECT_EQ(pedidos, (std::vector<int>{2, 2}));
  EXPECT_EQ(p.ruleta.objetivo, 11);

  // A sent-off target takes no outcome, but a goal still counts; with every
  // card gone there is no target at all.
  game::aplicarRuleta(p, static_cast<int>(Resultado::Bajar));
  p.propias[11].expulsado = 1;
  game::aplicarRuleta(p, static_cast<int>(Resultado::Subir));
  EXPECT_EQ(p.propias[11].nivel, game::bajar({21, 100}).nivel);
  game::aplicarRuleta(p, static_cast<int>(Resultado::Gol));
  EXPECT_EQ(p.marcador1, 1);
  p.propias[10].expulsado = 1;
  game::elegirObjetivoRuleta(
      p, [](int) { return 0; }, sorteos({}));
  EXPECT_FALSE(p.ruleta.hayObjetivo);
  game::aplicarRuleta(p, static_cast<int>(Resultado::Gol));
  game::aplicarRuleta(p, -1);  // no sector seen: nothing
  EXPECT_EQ(p.marcador1, 2);
  EXPECT_EQ(p.marcador2, 0);
}
