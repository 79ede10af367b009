/*
 * Draws the offer and handles its two answers: accepting creates the login at the screen's centre
 * and removes the offer, while refusing only changes room.
 */
#include "game/account/dialogo_facebook.h"

#include "game/account/facebook_login.h"
#include "game/shell/fuentes.h"
#include "game/shell/texto.h"

namespace game {

dialogoFacebook::dialogoFacebook(Juego& j) : Objeto(j) { sprite = "Spr_dialogoFacebook"; }

void dialogoFacebook::onDraw() {
  Objeto::onDraw();
  platform::Canvas& c = canvas();
  // Kept so that the black used for the offer text does not leak into what is drawn afterwards.
  const platform::Color antes = c.color();
  centrarTexto(c);
  c.setFont(kFuenteNombre);
  c.setColor(platform::kBlack);
  c.drawText(x, y, kTextoOferta, kSeparacion, kAnchoTexto);
  c.setColor(antes);
  textoColor(c, platform::kScreenWidth / 2.0f, kAlturaAviso, 2, kTextoAviso,
             platform::Color{255, 255, 0}, platform::kBlack, kFont2);
}

botonSiFacebook::botonSiFacebook(Juego& j) : BotonPush(j, "Spr_boton", "sonidoBien") {
  etiqueta = "Acepto";
}

void botonSiFacebook::onLinked() {
  // accion() dereferences both pointers, so this must run before the button can be pressed.
  no_ = &j.fijo<botonNoFacebook>();
  oferta_ = &j.fijo<dialogoFacebook>();
}

void botonSiFacebook::accion() {
  j.crear<FacebookLogin>(platform::kScreenWidth / 2.0f, platform::kScreenHeight / 2.0f);
  // The other two objects are only shifted sideways and stay alive; this button alone is
  // destroyed.
  no_->x = kFueraDeVista;
  oferta_->x = kFueraDeVista;
  destroy();
}

botonNoFacebook::botonNoFacebook(Juego& j) : BotonPush(j, "Spr_botonRojo", "sonidoBien") {
  etiqueta = "Antes muerto";
}

void botonNoFacebook::accion() { j.irA(r_sinFacebook); }

}  // namespace game
