#include "game/match/carta_jugador.h"

#include <algorithm>

#include "game/match/descargar_mazo.h"
#include "game/match/disposicion.h"
#include "game/match/secuenciador.h"
#include "game/shell/cara_carta.h"

namespace game {

cartaJugador::cartaJugador(Juego& j) : Objeto(j) {}

void cartaJugador::onCreate() {
  sprite = "Spr_cartasFondo";
  imageSpeed = 0;
  depth = 50;
  yOrigen = y;
}

void cartaJugador::onStep() {
  if (destruir == 1) {
    destroy();
    return;
  }
  const float arriba = yOrigen - kAltura;
  if (subir == 1 && y > arriba) y = std::max(y - kPaso, arriba);
  if (subir == 0 && y < yOrigen) y = std::min(y + kPaso, yOrigen);
}

void cartaJugador::onPress() {
  if (existeSecuenciador(j)) return;
  audio().play("sonidoCarta");
  // Off the match screen (the chest reveal) the card only answers with its sound.
  const descargarMazo* m = j.buscar<descargarMazo>();
  if (!m || !m->puedeJugar(pos)) return;
  for (cartaJugador* c : j.eng.all<cartaJugador>()) c->subir = 0;
  g().seleccionada = indice;
  subir = 1;
  y = yOrigen - kAltura;
}

void cartaJugador::onDraw() {
  // Cards of other groups and cards on the table wait off the screen.
  if (x < -kAltura) return;
  const Variante v = j.buscar<descargarMazo>() ? Variante::Mano : Variante::Cofre;
  dibujarCarta(canvas(), carta(), x, y, v, g().tiempo);
}

}  // namespace game
