/*
 * Keeps the squad's rules apart from drawing and input. Cards enter through poner; anyadir, sacar
 * and vender then change only flags, each after checking that the card is in the right state.
 * Counts, columns and lineup places are not stored but worked out anew from the whole squad on
 * each call, so callers must ask again after a change.
 */
#include "game/squad/mazo.h"

#include <algorithm>
#include <cstddef>

#include "game/shell/redondeo.h"

namespace game {

namespace {
std::size_t en(int indice) { return static_cast<std::size_t>(indice); }

// Any code outside 1 to 3 lands on the forwards, so callers check posicionConocida first.
int& cuentaDe(Cuentas& c, int pos) {
  switch (pos) {
    case 1:
      return c.totalp;
    case 2:
      return c.totald;
    case 3:
      return c.totalm;
    default:
      return c.totaldl;
  }
}

bool posicionConocida(int pos) { return pos >= 1 && pos <= 4; }
}  // namespace

void Mazo::poner(Carta c) {
  // Taken before the push, so the size is the card's own place. Both vectors grow together, which
  // lets one indice serve both.
  c.indice = static_cast<int>(cartas.size());
  cartas.push_back(std::move(c));
  vendidas.push_back(0);
}

bool Mazo::existe(int indice) const { return indice >= 0 && en(indice) < cartas.size(); }

bool Mazo::deLista(int indice) const {
  return existe(indice) && !vendida(indice) && cartas[en(indice)].estado == 0;
}

bool Mazo::deAlineacion(int indice) const {
  return existe(indice) && !vendida(indice) && cartas[en(indice)].estado == 1;
}

bool alineacionValida(const Cuentas& c) {
  // One goalkeeper leaves ten outfield players, so 5-5-0 passes and 6-4-0 fails.
  return c.totalp + c.totald + c.totalm + c.totaldl == 11 && c.totalp == 1 && c.totald <= 5 &&
         c.totalm <= 5 && c.totaldl <= 5;
}

Cuentas contar(const Mazo& m) {
  Cuentas c;
  for (const Carta& k : m.cartas)
    if (m.deAlineacion(k.indice) && posicionConocida(k.pos)) ++cuentaDe(c, k.pos);
  return c;
}

std::vector<int> columnasDeLista(const Mazo& m, int listado) {
  std::vector<int> out(m.cartas.size(), kNoEnLista);
  // Compared as 64-bit numbers: no page, however far right, overflows.
  const std::int64_t primera = static_cast<std::int64_t>(listado) * kPorPagina;
  std::int64_t numero = 0;
  for (const Carta& k : m.cartas) {
    if (!m.deLista(k.indice)) continue;
    // Cards on other pages are counted too. On page 1 primera is 5: the seventh list card has
    // numero 6 and gets column 1, while the fourth gives 3 - 5 = -2 and is off the page.
    const std::int64_t columna = numero++ - primera;
    out[en(k.indice)] =
        columna >= 0 && columna < kPorPagina ? static_cast<int>(columna) : kFueraDePagina;
  }
  return out;
}

std::vector<Puesto> puestosDeAlineacion(const Mazo& m) {
  std::vector<Puesto> out(m.cartas.size());
  Cuentas ya;
  for (const Carta& k : m.cartas) {
    if (!m.deAlineacion(k.indice) || !posicionConocida(k.pos)) continue;
    // The count before the increment is the place: the first defender gets {2, 0}, the second {2,
    // 1}.
    out[en(k.indice)] = {k.pos, cuentaDe(ya, k.pos)++};
  }
  return out;
}

int paginaAnterior(int listado) { return std::max(0, listado - 1); }
int paginaSiguiente(int listado) { return listado + 1; }

bool anyadir(Mazo& m, int indice) {
  if (!m.deLista(indice)) return false;
  m.cartas[en(indice)].estado = 1;
  return true;
}

bool sacar(Mazo& m, int indice) {
  if (!m.deAlineacion(indice)) return false;
  m.cartas[en(indice)].estado = 0;
  return true;
}

std::int64_t vender(Mazo& m, int indice, std::int64_t saldo) {
  // A sold card is no longer a list card, so selling it again adds nothing.
  if (!m.deLista(indice)) return saldo;
  m.vendidas[en(indice)] = 1;
  return sumar64(saldo, m.cartas[en(indice)].precio);
}

std::vector<Guardada> aGuardar(const Mazo& m) {
  std::vector<Guardada> out;
  for (const Carta& k : m.cartas)
    if (!m.vendida(k.indice)) out.push_back({k.iden, k.estado});
  return out;
}

}  // namespace game
