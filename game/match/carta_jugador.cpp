#include "game/match/carta_jugador.h"

#include <algorithm>

#include "game/match/secuenciador.h"
#include "game/shell/cara_carta.h"

namespace game {

// Without a match the card views its own value, which exists by the time
// the fields are bound (it is declared first); naming it before this
// constructor begins would refer to a member of an object not yet made.
cartaJugador::cartaJugador(Juego& j, Partido* p, CartaPartido* c)
    : Objeto(j),
      partido_(p),
      carta_(c ? *c : propia_),
      nivel(carta_.nivel),
      forma(carta_.forma),
      nombre(carta_.nombre),
      pos(carta_.pos),
      clima(carta_.clima),
      indice(carta_.indice),
      estado(carta_.estado),
      tipoD(carta_.tipoD),
      c1(carta_.c1),
      c2(carta_.c2),
      nivelMax(carta_.nivelMax),
      formaMax(carta_.formaMax),
      destruir(carta_.expulsado) {}

cartaJugador::cartaJugador(Juego& j) : cartaJugador(j, nullptr, nullptr) {}

cartaJugador::cartaJugador(Juego& j, Partido& p, int i)
    : cartaJugador(j, &p, &p.propias[static_cast<std::size_t>(i)]) {}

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
