/*
 * Holds the match rules as functions over a Partido, with random draws passed in by the caller.
 * Loading fills the lineups; a turn then copies cards into the slots, compares the sums, tires the
 * copies and writes them back before clearing the slots. The roulette works on the lineups
 * directly: elegirObjetivoRuleta must choose the target before aplicarRuleta changes it. The
 * parity of turno decides which side attacks throughout, and nothing here advances it.
 */
#include "game/match/reglas.h"

#include <algorithm>

#include "game/shell/redondeo.h"

namespace game {

namespace {
constexpr int kCansancio = 50;

int mitad(int v) { return std::max(1, redondear(v / 2.0)); }

// The computer always has the role opposite to the player's, hence the negated attack test.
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

int siguienteFactor(int factor) { return factor == 1 ? 2 : factor == 2 ? 4 : 1; }

// Factors 1, 2 and 4 give 60, 30 and 15 frames; factor must not be 0.
int retardo(int factor) { return 60 / factor; }

int nivelInicial(int nivel, int forma, int clima, int tiempo) {
  return escalarPorForma(clima == tiempo ? nivel * 2 : nivel, forma);
}

// With sums of 12 and 12, turn 1 sets no flag at all, while turn 2 sets defensa. A failed attack
// by the player is therefore not counted as a defence.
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
  if (j.golJugador) ++p.marcador1;
  if (j.golRival) ++p.marcador2;
}

Estado cansar(Estado e) {
  // The level is scaled by the reduced form, not the old one, and starts from the level already
  // lowered by earlier turns.
  e.forma = std::max(0, e.forma - kCansancio);
  e.nivel = escalarPorForma(e.nivel, e.forma);
  return e;
}

int elegirRival(const Partido& p, int excluida, const Sorteo& sacar) {
  bool alguna = false;
  // Looking for a fitting card first lets the draw loop below end, provided sacar can reach every
  // index. Its results must stay within 1 to 11, as they index the lineup arrays unchecked.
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

void cargarPropia(Partido& p, int i, Carta c, int tiempo) {
  CartaPartido& k = p.propias[static_cast<std::size_t>(i)];
  k = CartaPartido{};
  k.carta() = std::move(c);
  k.vestir(p.camiseta1);
  k.indice = i;
  k.estado = 0;
  k.formaMax = k.forma;
  // Must come before nivel is overwritten below. A level 8 card in its own weather gets nivelMax
  // 16 whatever its form, and nivel is that 16 scaled by form.
  k.nivelMax = k.clima == tiempo ? 2 * k.nivel : k.nivel;
  k.nivel = nivelInicial(k.nivel, k.forma, k.clima, tiempo);
}

void cargarRival(Partido& p, int i, const Carta& c, int tiempo) {
  p.nombre2[i] = c.nombre;
  p.pos2[i] = c.pos;
  p.clima2[i] = c.clima;
  p.forma2[i] = p.formaMax2[i] = c.forma;
  p.nivel2[i] = p.nivelMax2[i] = nivelInicial(c.nivel, c.forma, c.clima, tiempo);
  p.expulsado2[i] = 0;
}

// On turn 2 a request for 4 gives 1; on turn 1 a request for 2 gives 3, and 4 stays 4.
int posicionMostrable(int turno, int pedida) {
  if (!atacaJugador(turno) && pedida >= 3) return 1;
  if (atacaJugador(turno) && pedida <= 2) return 3;
  return pedida;
}

namespace {
bool enMano(const Partido& p, int i) {
  const CartaPartido& c = p.propias[static_cast<std::size_t>(i)];
  return c.pos != 0 && c.estado == 0 && c.expulsado == 0;
}

// Whatever lies in a slot shows in the shirt of the slot's club.
void poner(Hueco& h, const Carta& c) {
  // Copying the card replaces the shirt too, so the slot's own is kept aside and put back.
  const Camiseta propia = h.camiseta();
  h.carta() = c;
  h.vestir(propia);
  h.ocupado = 1;
}

}  // namespace

std::vector<int> cartasDeMano(const Partido& p, int pos) {
  std::vector<int> v;
  for (int i = 1; i <= 11; ++i)
    if (enMano(p, i) && p.propias[static_cast<std::size_t>(i)].pos == pos) v.push_back(i);
  return v;
}

bool quedaPorJugar(const Partido& p) {
  for (int i = 1; i <= 11; ++i)
    if (enMano(p, i) && p.puedeJugar(p.propias[static_cast<std::size_t>(i)].pos)) return true;
  return false;
}

bool mesaLista(const Partido& p, bool cargado) {
  if (p.mesa[1].nivel > 0 && p.mesa[2].nivel > 0) return true;
  // Before the download no card counts as being in the hand, so without cargado an empty table
  // would pass as set.
  return cargado && !quedaPorJugar(p);
}

void tomarPropia(Partido& p, int numero, int indice) {
  poner(p.mesa[static_cast<std::size_t>(numero)], p.propias[static_cast<std::size_t>(indice)]);
}

void tomarRival(Partido& p, int numero, int i) {
  if (i < 1 || i > 11) return;
  poner(p.mesa[static_cast<std::size_t>(numero)], cartaRival(p, i));
}

void vaciar(Hueco& h) {
  Carta vacia;
  vacia.forma = 0;
  vacia.nombre.clear();
  poner(h, vacia);
  // poner marks the slot as occupied, so this has to follow it.
  h.ocupado = 0;
}

int suma(const Partido& p, int primero) {
  return p.mesa[static_cast<std::size_t>(primero)].nivel +
         p.mesa[static_cast<std::size_t>(primero + 1)].nivel;
}

Jugada jugarMesa(Partido& p) {
  const Jugada j = decidirGol(p.turno, suma(p, 1), suma(p, 3));
  anotar(p, j);
  return j;
}

void cansarMesa(Partido& p) {
  for (int n = 1; n <= 4; ++n) {
    Hueco& h = p.mesa[static_cast<std::size_t>(n)];
    if (h.ocupado != 1) continue;
    const Estado e = cansar({h.nivel, h.forma});
    h.nivel = e.nivel;
    h.forma = e.forma;
  }
}

// Slots hold copies, so the lineups keep their old level and form until this runs. Player cards
// also return to the hand through estado 0. The slot is cleared last because its indice says where
// the values go.
void devolverMesa(Partido& p) {
  for (int n = 1; n <= 4; ++n) {
    Hueco& h = p.mesa[static_cast<std::size_t>(n)];
    // An empty player slot holds indice 0, which no card has.
    if (h.indice >= 1 && h.indice <= 11) {
      if (n <= 2) {
        CartaPartido& c = p.propias[static_cast<std::size_t>(h.indice)];
        c.forma = h.forma;
        c.nivel = h.nivel;
        c.estado = 0;
      } else {
        p.forma2[h.indice] = h.forma;
        p.nivel2[h.indice] = h.nivel;
      }
    }
    vaciar(h);
  }
}

void elegirObjetivoRuleta(Partido& p, const SorteoDe& sacarDe, const Sorteo& sacar) {
  RuletaPartido& r = p.ruleta;
  // Resetting first means that an early return below leaves hayObjetivo false.
  r = RuletaPartido{};
  r.delJugador = atacaJugador(p.turno);
  if (r.delJugador) {
    std::vector<int> quedan;
    for (int i = 1; i <= 11; ++i)
      if (p.propias[static_cast<std::size_t>(i)].pos != 0 &&
          p.propias[static_cast<std::size_t>(i)].expulsado == 0)
        quedan.push_back(i);
    if (quedan.empty()) return;
    const int n = static_cast<int>(quedan.size());
    // Starting at n forces a first draw. With 11 cards left, 0 to 10 pick one and 11 draws again.
    int k = n;
    while (k == n) k = sacarDe(n);
    r.objetivo = quedan[static_cast<std::size_t>(k)];
  } else {
    r.indiceRival = objetivoRival(p, sacar);
    if (r.indiceRival == 0) return;
  }
  r.hayObjetivo = true;
}

bool objetivoEnJuego(const Partido& p) {
  const RuletaPartido& r = p.ruleta;
  if (!r.hayObjetivo) return false;
  return !r.delJugador || (r.objetivo >= 1 && r.objetivo <= 11 &&
                           p.propias[static_cast<std::size_t>(r.objetivo)].expulsado == 0);
}

void aplicarRuleta(Partido& p, int resultado) {
  const RuletaPartido& r = p.ruleta;
  // Handled before the target check, so a goal counts even when no card could be chosen.
  if (resultado == static_cast<int>(Resultado::Gol)) {
    ++(r.delJugador ? p.marcador1 : p.marcador2);
    return;
  }
  if (resultado < 0 || resultado > 3 || !objetivoEnJuego(p)) return;
  const std::size_t i = static_cast<std::size_t>(r.delJugador ? r.objetivo : r.indiceRival);
  CartaPartido* propia = r.delJugador ? &p.propias[i] : nullptr;
  // These references point into the lineup of the target's side, so the assignments at the end
  // change the match itself.
  int& nivel = propia ? propia->nivel : p.nivel2[i];
  int& forma = propia ? propia->forma : p.forma2[i];
  Estado e;
  switch (static_cast<Resultado>(resultado)) {
    case Resultado::Eliminar:
      (propia ? propia->expulsado : p.expulsado2[i]) = 1;
      return;
    case Resultado::Subir:
      // Boosting starts from the stored maximum, so it also undoes tiredness: nivelMax 16 gives
      // 32. The opponent's maximum already includes form scaling; the player's does not.
      e = subir(propia ? Estado{propia->nivelMax, propia->formaMax}
                       : Estado{p.nivelMax2[i], p.formaMax2[i]});
      break;
    default:
      e = bajar({nivel, forma});
      break;
  }
  nivel = e.nivel;
  forma = e.forma;
}

// Call it only with a target chosen. The player's card is returned as a plain Carta copy, without
// its maximums or expulsado.
Carta cartaObjetivoRuleta(const Partido& p) {
  const RuletaPartido& r = p.ruleta;
  if (!r.delJugador) return cartaRival(p, r.indiceRival);
  return p.propias[static_cast<std::size_t>(r.objetivo)];
}

Estado subir(Estado maximo) { return {2 * maximo.nivel, maximo.forma}; }

Estado bajar(Estado e) { return {mitad(e.nivel), mitad(e.forma)}; }

}  // namespace game
