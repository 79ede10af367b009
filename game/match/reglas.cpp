#include "game/match/reglas.h"

#include <algorithm>

#include "game/shell/redondeo.h"

namespace game {

namespace {
constexpr int kCansancio = 50;

int mitad(int v) { return std::max(1, redondear(v / 2.0)); }

bool rivalPuede(const Partido& p, int i, int excluida) {
  return i != excluida && p.expulsado2[i] == 0 &&
         posicionQueJuega(!atacaJugador(p.turno), p.pos2[i]);
}
}  // namespace

bool atacaJugador(int turno) { return turno % 2 == 1; }

bool posicionQueJuega(bool ataca, int pos) {
  return ataca ? (pos == 3 || pos == 4) : (pos == 1 || pos == 2);
}

bool Partido::puedeJugar(int pos) const { return posicionQueJuega(atacaJugador(turno), pos); }

Carta cartaRival(const Partido& p, int i) {
  Carta c;
  c.vestir(p.camiseta2);
  c.indice = i;
  c.pos = p.pos2[i];
  c.nivel = p.nivel2[i];
  c.forma = p.forma2[i];
  c.nombre = p.nombre2[i];
  c.clima = p.clima2[i];
  return c;
}

bool partidoTerminado(int turno) { return turno > kUltimoTurno; }

int nivelInicial(int nivel, int forma, int clima, int tiempo) {
  return escalarPorForma(clima == tiempo ? nivel * 2 : nivel, forma);
}

Jugada decidirGol(int turno, int sumaJugador, int sumaRival) {
  Jugada j;
  if (atacaJugador(turno)) {
    j.golJugador = j.ataque = sumaJugador > sumaRival;
  } else {
    j.golRival = sumaJugador < sumaRival;
    j.defensa = !j.golRival;
  }
  return j;
}

void anotar(Partido& p, const Jugada& j) {
  if (j.ataque) ++p.ataque;
  if (j.defensa) ++p.defensa;
}

Estado cansar(Estado e) {
  e.forma = std::max(0, e.forma - kCansancio);
  e.nivel = escalarPorForma(e.nivel, e.forma);
  return e;
}

int elegirRival(const Partido& p, int excluida, const Sorteo& sacar) {
  bool alguna = false;
  for (int i = 1; i <= 11; ++i) alguna = alguna || rivalPuede(p, i, excluida);
  if (!alguna) return 0;
  for (;;) {
    const int i = sacar();
    if (rivalPuede(p, i, excluida)) return i;
  }
}

int objetivoRival(const Partido& p, const Sorteo& sacar) {
  bool alguna = false;
  for (int i = 1; i <= 11; ++i) alguna = alguna || p.expulsado2[i] == 0;
  if (!alguna) return 0;
  int i = 0;
  do {
    i = sacar();
  } while (p.expulsado2[i] != 0);
  return i;
}

Estado subir(Estado maximo) { return {2 * maximo.nivel, maximo.forma}; }

Estado bajar(Estado e) { return {mitad(e.nivel), mitad(e.forma)}; }

}  // namespace game
