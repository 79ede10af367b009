/*
 * Draws one slot of the match table and handles presses on the player's two. The fields are
 * references into the match's own Hueco, so a change here is a change to the match, and the
 * descargarMazo must outlive the slot. With a hand card selected, a press lays it and frees the
 * card it replaces; with none selected, it clears an occupied slot.
 */
#include "game/match/carta_objetivo.h"

#include "game/match/animaciones.h"
#include "game/match/carta_jugador.h"
#include "game/match/descargar_mazo.h"
#include "game/match/secuenciador.h"
#include "game/shell/cara_carta.h"

namespace game {

// The references after hueco bind through it, so hueco must stay declared before them in the
// class.
cartaObjetivo::cartaObjetivo(Juego& j, descargarMazo& m, int numero)
    : Objeto(j),
      mazo_(m),
      numero_(numero),
      hueco(m.mesa[static_cast<std::size_t>(numero)]),
      ocupado(hueco.ocupado),
      indice(hueco.indice),
      pos(hueco.pos),
      nivel(hueco.nivel),
      forma(hueco.forma),
      nombre(hueco.nombre),
      clima(hueco.clima),
      tipoD(hueco.tipoD),
      c1(hueco.c1),
      c2(hueco.c2) {}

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

void cartaObjetivo::tomar(const cartaJugador& c) { tomarPropia(mazo_, numero_, c.indice); }

void cartaObjetivo::tomarRival(int i) { game::tomarRival(mazo_, numero_, i); }

void cartaObjetivo::vaciar() { game::vaciar(hueco); }

void cartaObjetivo::onPress() {
  if (!delJugador() || existeSecuenciador(j)) return;
  j.crear<animacionInvocar>(x, y);
  Partido& p = mazo_;
  const int elegida = g().seleccionada;
  if (elegida != 0) {
    // The selected card may have been sent off since.
    if (elegida < 1 || elegida > 11) return;
    CartaPartido& nueva = p.propias[static_cast<std::size_t>(elegida)];
    // Both checks come before any change, so a refused card leaves the slot and the selection as
    // they were.
    if (nueva.pos == 0 || nueva.expulsado != 0) return;
    if (ocupado == 1) {
      if (indice != 0) p.propias[static_cast<std::size_t>(indice)].estado = 0;
      indice = 0;
      mazo_.mostrarMano(p.posMano);
      g().seleccionada = elegida;
    }
    tomarPropia(p, numero_, elegida);
    nueva.estado = 1;
    g().seleccionada = 0;
    // pos is the slot's own field and by now holds the position of the card just laid.
    mazo_.mostrarMano(pos);
  } else if (ocupado == 1) {
    // The card goes back to the hand before vaciar, which sets indice to 0 and would lose track of
    // it.
    if (indice != 0) p.propias[static_cast<std::size_t>(indice)].estado = 0;
    vaciar();
    g().seleccionada = 0;
    mazo_.mostrarMano(p.posMano);
  }
}

void cartaObjetivo::onDraw() {
  if (ocupado != 1) {
    dibujarCarta(canvas(), Carta{}, x, y,
                 delJugador() ? Variante::HuecoVacioJugador : Variante::HuecoVacioRival,
                 g().tiempo);
    return;
  }
  dibujarCarta(canvas(), hueco, x, y, Variante::HuecoOcupado, g().tiempo);
}

}  // namespace game
