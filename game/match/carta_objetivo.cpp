#include "game/match/carta_objetivo.h"

#include "game/match/animaciones.h"
#include "game/match/carta_jugador.h"
#include "game/match/descargar_mazo.h"
#include "game/match/secuenciador.h"
#include "game/match/tablero.h"
#include "game/shell/cara_carta.h"

namespace game {

namespace {
cartaJugador* cartaConIndice(Juego& j, int indice) {
  if (indice == 0) return nullptr;
  for (cartaJugador* c : j.eng.all<cartaJugador>())
    if (c->indice == indice) return c;
  return nullptr;
}

int posicionListada(Juego& j) {
  const botonListarPorteros* b = j.buscar<botonListarPorteros>();
  return b ? b->pos : 1;
}
}  // namespace

cartaObjetivo::cartaObjetivo(Juego& j, int numero) : Objeto(j), numero_(numero) {}

cartaObjetivo* buscarCartaObjetivo(Juego& j, int numero) {
  for (cartaObjetivo* o : j.eng.all<cartaObjetivo>())
    if (o->numero() == numero) return o;
  return nullptr;
}

std::array<cartaObjetivo*, 5> huecosFijos(Juego& j) {
  std::array<cartaObjetivo*, 5> h{};
  for (int n = 1; n <= 4; ++n) {
    h[static_cast<std::size_t>(n)] = buscarCartaObjetivo(j, n);
    if (!h[static_cast<std::size_t>(n)]) j.faltaFijo("cartaObjetivo " + std::to_string(n));
  }
  return h;
}

void cartaObjetivo::onCreate() {
  sprite = "Spr_cartaReverso";
  imageSpeed = 0;
  depth = 60;
  xOrigen = x;
  yOrigen = y;
}

// Whatever lies in the slot shows in the shirt of the slot's club.
void cartaObjetivo::poner(const Carta& c, int ocupa) {
  const Camiseta propia = camiseta();
  carta() = c;
  vestir(propia);
  ocupado = ocupa;
}

void cartaObjetivo::tomar(const cartaJugador& c) { poner(c, 1); }

void cartaObjetivo::tomarRival(int i) {
  const descargarMazo* m = j.buscar<descargarMazo>();
  if (!m || i < 1 || i > 11) return;
  poner(cartaRival(*m, i), 1);
}

void cartaObjetivo::vaciar() {
  Carta vacia;
  vacia.forma = 0;
  vacia.nombre.clear();
  poner(vacia, 0);
}

void cartaObjetivo::onPress() {
  if (!delJugador() || existeSecuenciador(j)) return;
  j.crear<animacionInvocar>(x, y);
  const int elegida = g().seleccionada;
  if (elegida != 0) {
    cartaJugador* nueva = cartaConIndice(j, elegida);
    if (!nueva) return;
    if (ocupado == 1) {
      if (cartaJugador* vieja = cartaConIndice(j, indice)) vieja->estado = 0;
      indice = 0;
      cambiarCartasPos(j, posicionListada(j));
      g().seleccionada = elegida;
    }
    tomar(*nueva);
    nueva->estado = 1;
    g().seleccionada = 0;
    cambiarCartasPos(j, pos);
  } else if (ocupado == 1) {
    if (cartaJugador* vieja = cartaConIndice(j, indice)) vieja->estado = 0;
    vaciar();
    g().seleccionada = 0;
    cambiarCartasPos(j, posicionListada(j));
  }
}

void cartaObjetivo::onDraw() {
  if (ocupado != 1) {
    dibujarCarta(canvas(), Carta{}, x, y,
                 delJugador() ? Variante::HuecoVacioJugador : Variante::HuecoVacioRival, g().tiempo);
    return;
  }
  dibujarCarta(canvas(), carta(), x, y, Variante::HuecoOcupado, g().tiempo);
}

}  // namespace game
