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

void cartaObjetivo::tomar(const cartaJugador& c) {
  ocupado = 1;
  indice = c.indice;
  pos = c.pos;
  nivel = c.nivel;
  forma = c.forma;
  nombre = c.nombre;
  clima = c.clima;
}

void cartaObjetivo::tomarRival(int i) {
  const descargarMazo* m = j.buscar<descargarMazo>();
  if (!m || i < 1 || i > 11) return;
  ocupado = 1;
  indice = i;
  pos = m->pos2[i];
  nivel = m->nivel2[i];
  forma = m->forma2[i];
  nombre = m->nombre2[i];
  clima = m->clima2[i];
}

void cartaObjetivo::vaciar() {
  ocupado = 0;
  indice = 0;
  pos = 0;
  nivel = 0;
  forma = 0;
  nombre.clear();
  clima = 0;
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
    dibujarCarta(canvas(), CaraCarta{}, x, y,
                 delJugador() ? Variante::HuecoVacioJugador : Variante::HuecoVacioRival, g().tiempo);
    return;
  }
  CaraCarta k;
  k.pos = pos;
  k.nivel = nivel;
  k.forma = forma;
  k.nombre = nombre;
  k.clima = clima;
  k.indice = indice;
  k.tipoD = tipoD;
  k.c1 = c1;
  k.c2 = c2;
  dibujarCarta(canvas(), k, x, y, Variante::HuecoOcupado, g().tiempo);
}

}  // namespace game
