#include "game/match/carta_jugador.h"

#include <algorithm>

#include "game/match/secuenciador.h"
#include "game/shell/cara_carta.h"

namespace game {

cartaJugador::cartaJugador(Juego& j, Partido* p, CartaPartido& c)
    : Objeto(j),
      partido_(p),
      carta_(c),
      nivel(c.nivel),
      forma(c.forma),
      nombre(c.nombre),
      pos(c.pos),
      clima(c.clima),
      indice(c.indice),
      estado(c.estado),
      tipoD(c.tipoD),
      c1(c.c1),
      c2(c.c2),
      nivelMax(c.nivelMax),
      formaMax(c.formaMax),
      destruir(c.expulsado) {}

cartaJugador::cartaJugador(Juego& j) : cartaJugador(j, nullptr, propia_) {}

cartaJugador::cartaJugador(Juego& j, Partido& p, int i)
    : cartaJugador(j, &p, p.propias[static_cast<std::size_t>(i)]) {}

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
  // The chest's card only answers with its sound.
  if (!partido_ || !partido_->puedeJugar(pos)) return;
  for (cartaJugador* c : j.eng.all<cartaJugador>()) c->subir = 0;
  g().seleccionada = indice;
  subir = 1;
  y = yOrigen - kAltura;
}

void cartaJugador::onDraw() {
  // Cards of other groups and cards on the table wait off the screen.
  if (x < -kAltura) return;
  dibujarCarta(canvas(), carta_, x, y, partido_ ? Variante::Mano : Variante::Cofre, g().tiempo);
}

}  // namespace game
