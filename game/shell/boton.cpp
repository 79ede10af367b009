#include "game/shell/boton.h"

#include "game/shell/texto.h"

namespace game {

BotonPush::BotonPush(Juego& j, std::string imagen, std::string son)
    : Objeto(j), sonido(std::move(son)) {
  sprite = std::move(imagen);
}

void BotonPush::onCreate() {
  imageIndex = 0;
  imageSpeed = 0;
}

void BotonPush::onPress() {
  if (imageIndex == 0) imageIndex = 1;
}

void BotonPush::onRelease() {
  if (!pulsado() || !condicion()) return;
  const float px = j.eng.pointerX(), py = j.eng.pointerY();
  const platform::Rect square{px - 32, py - 32, px + 32, py + 32};
  if (platform::Engine::overlaps(*this, square)) {
    if (!sonido.empty()) audio().play(sonido);
    accion();
  }
  imageIndex = 0;
}

void BotonPush::onLeave() {
  if (pulsado()) imageIndex = 0;
}

void BotonPush::onDraw() {
  Objeto::onDraw();
  if (etiqueta.empty()) return;
  centrarTexto(canvas());
  // The pressed look sits 2 px lower; the label goes with it.
  // The label keeps to the button's face, clear of its rounded ends.
  const float caja = canvas().sprite(sprite).width * xscale - 16;
  textoColorEnCaja(canvas(), x, y + (pulsado() ? 2.0f : 0.0f), 2, etiqueta, colorEtiqueta,
                   contornoEtiqueta, fuenteEtiqueta, caja);
}

}  // namespace game
