#pragma once
#include <cstdint>
#include <vector>

#include "game/shell/carta.h"

namespace game {

// The squad screen's squad as a value: every card of the reply in reply order
// (a card's `indice` is its place) with its lineup flag, and which were sold.
// A sold card keeps its place, so indices never shift; it is left out of the
// list, the lineup and the save.
struct Mazo {
  std::vector<Carta> cartas;
  std::vector<char> vendidas;  // 1 once sold, by indice

  void poner(Carta c);  // the next card of the reply; its indice is its place
  bool existe(int indice) const;
  bool vendida(int indice) const { return existe(indice) && vendidas[indice] == 1; }
  // A card of the paged list: on the screen (not sold) and out of the lineup.
  bool deLista(int indice) const;
  bool deAlineacion(int indice) const;
};

// The lineup counts by position: goalkeepers, defenders, midfielders, forwards.
struct Cuentas {
  int totalp = 0, totald = 0, totalm = 0, totaldl = 0;
  bool operator==(const Cuentas&) const = default;
};

// The three lineup rules: eleven players, one goalkeeper, at most five in each
// outfield position. There is no lower limit for an outfield position.
bool alineacionValida(const Cuentas& c);

// The lineup cards counted by position; a card of an unknown position counts nowhere.
Cuentas contar(const Mazo& m);

// Where the list layout puts each card, by indice: a column of the shown page
// (0..4: five cards a page), kFueraDePagina, or kNoEnLista for lineup and sold cards.
inline constexpr int kPorPagina = 5;
inline constexpr int kFueraDePagina = -1;
inline constexpr int kNoEnLista = -2;
std::vector<int> columnasDeLista(const Mazo& m, int listado);

// Where the lineup layout puts each card, by indice: its position group (the
// position code) and its place in the group, counted from 0 in reply order.
// Cards out of the lineup, sold ones and ones of an unknown position get group 0.
struct Puesto {
  int grupo = 0;
  int orden = 0;
};
std::vector<Puesto> puestosDeAlineacion(const Mazo& m);

// The page buttons: the left stops at the first page, the right has no end.
int paginaAnterior(int listado);
int paginaSiguiente(int listado);

// A list card goes into the lineup, a lineup card comes out; no rule applies
// while the player works. Nothing happens to a card that is not what the
// change needs (a sold card, a list card taken out).
bool anyadir(Mazo& m, int indice);
bool sacar(Mazo& m, int indice);
// Sells a list card: it leaves the squad and its price goes onto the balance,
// which is what the function returns. A card that cannot be sold leaves the
// balance as it is.
std::int64_t vender(Mazo& m, int indice, std::int64_t saldo);

// What the save keeps of the squad: each card still on the screen, in reply
// order, with its lineup flag.
struct Guardada {
  double iden = 0;
  int estado = 0;
  bool operator==(const Guardada&) const = default;
};
std::vector<Guardada> aGuardar(const Mazo& m);

}  // namespace game
