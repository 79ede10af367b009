// The squad screen's rules on their own, without a screen: tables of cases.
#include "game/squad/mazo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using game::Cuentas;
using game::Mazo;

// A squad of cards with these positions; the first `enAlineacion` are in the lineup.
Mazo mazo(const std::vector<int>& posiciones, std::size_t enAlineacion = 0) {
  Mazo m;
  for (std::size_t i = 0; i < posiciones.size(); ++i) {
    game::Carta c;
    c.pos = posiciones[i];
    c.estado = i < enAlineacion ? 1 : 0;
    c.iden = 100.0 + static_cast<double>(i);
    c.precio = 10 * static_cast<std::int64_t>(i + 1);
    m.poner(c);
  }
  return m;
}

}  // namespace

TEST(SquadRules, TheThreeLineupRules) {
  struct Caso {
    Cuentas c;
    bool valida;
  } casos[] = {
      {{1, 5, 5, 0}, true},   // no forward at all
      {{1, 4, 4, 2}, true},   // 4-4-2
      {{1, 0, 5, 5}, true},   // no defender
      {{1, 6, 4, 0}, false},  // six defenders
      {{2, 4, 3, 2}, false},  // eleven, but two goalkeepers
      {{1, 4, 4, 1}, false},  // ten
      {{1, 4, 4, 3}, false},  // twelve
      {{0, 5, 5, 1}, false},  // no goalkeeper
  };
  for (const Caso& k : casos) {
    EXPECT_EQ(game::alineacionValida(k.c), k.valida)
        << k.c.totalp << "/" << k.c.totald << "-" << k.c.totalm << "-" << k.c.totaldl;
  }
}

TEST(SquadRules, TheListSkipsLineupAndSoldCardsAndPagesByFive) {
  // Nine cards: 0 and 1 in the lineup, 4 sold; the list is 2 3 5 6 7 8.
  Mazo m = mazo({1, 2, 3, 3, 3, 3, 3, 3, 3}, 2);
  ASSERT_EQ(game::vender(m, 4, 0), 50);
  const int N = game::kNoEnLista, F = game::kFueraDePagina;
  EXPECT_EQ(game::columnasDeLista(m, 0), (std::vector<int>{N, N, 0, 1, N, 2, 3, 4, F}));
  EXPECT_EQ(game::columnasDeLista(m, 1), (std::vector<int>{N, N, F, F, N, F, F, F, 0}));
  EXPECT_EQ(game::columnasDeLista(m, 2), (std::vector<int>{N, N, F, F, N, F, F, F, F}));
  EXPECT_EQ(game::paginaAnterior(0), 0);
  EXPECT_EQ(game::paginaAnterior(3), 2);
  EXPECT_EQ(game::paginaSiguiente(0), 1);
}

TEST(SquadRules, LineupGroupsCountInReplyOrderAndIgnoreUnknownPositions) {
  // Lineup: goalkeeper, defender, position 7, defender, forward; one list card.
  const Mazo m = mazo({1, 2, 7, 2, 4, 3}, 5);
  EXPECT_EQ(game::contar(m), (Cuentas{1, 2, 0, 1}));
  const std::vector<game::Puesto> p = game::puestosDeAlineacion(m);
  ASSERT_EQ(p.size(), 6u);
  const int esperado[6][2] = {{1, 0}, {2, 0}, {0, 0}, {2, 1}, {4, 0}, {0, 0}};
  for (std::size_t i = 0; i < p.size(); ++i) {
    EXPECT_EQ(p[i].grupo, esperado[i][0]) << i;
    EXPECT_EQ(p[i].orden, esperado[i][1]) << i;
  }
}

TEST(SquadRules, OnlyAListCardIsAddedOrSoldAndOnlyOnce) {
  Mazo m = mazo({1, 3, 3}, 1);
  EXPECT_FALSE(game::anyadir(m, 0)) << "already in the lineup";
  EXPECT_EQ(game::vender(m, 0, 5), 5) << "a lineup card is not for sale";
  EXPECT_FALSE(game::sacar(m, 1)) << "not in the lineup";

  EXPECT_TRUE(game::anyadir(m, 1));
  EXPECT_EQ(game::vender(m, 1, 5), 5) << "gone into the lineup meanwhile";
  EXPECT_TRUE(game::sacar(m, 1));

  EXPECT_EQ(game::vender(m, 2, 5), 35);
  EXPECT_EQ(game::vender(m, 2, 35), 35) << "sold once";
  EXPECT_FALSE(game::anyadir(m, 2)) << "a sold card is gone";
  for (int fuera : {-1, 3}) {
    EXPECT_FALSE(game::anyadir(m, fuera));
    EXPECT_EQ(game::vender(m, fuera, 5), 5);
  }
  // A balance at the top of the range stays there.
  Mazo caro = mazo({3});
  EXPECT_EQ(game::vender(caro, 0, INT64_MAX - 1), INT64_MAX);

  // The save keeps every card not sold, in reply order, with its flag.
  EXPECT_EQ(game::aGuardar(m), (std::vector<game::Guardada>{{100, 1}, {101, 0}}));
}
