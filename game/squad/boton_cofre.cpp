#include "game/squad/boton_cofre.h"

#include <string>

#include "game/shell/fuentes.h"
#include "game/shell/guardado.h"
#include "game/shell/paleta.h"
#include "game/shell/panel_menu_info.h"
#include "game/shell/texto.h"

namespace game {

botonCofre::botonCofre(Juego& j, std::string imagen) : BotonPush(j, std::move(imagen)) {}

void botonCofre::accion() {
  // The price is weighed against what the player sees on the panel.
  if (!alcanza()) return;
  {
    Guardado gd(j.s.ini);
    gd.escribir(claves::carta::PRE, precio);
    gd.escribir(claves::carta::MIN, nMin);
    gd.escribir(claves::carta::MAX, nMax);
    // Paid here, once: the opening screen only reports the new balance, so a
    // restart of that screen cannot charge again.
    const double dinero = gd.numero(claves::config::dinero, 100000);
    gd.escribir(claves::config::dinero, dinero - precio);
  }
  j.irA(r_abrirCofre);
}

void botonCofre::onLinked() { panel_ = &j.fijo<panelMenuInfo>(); }

bool botonCofre::alcanza() const { return panel_->dinero >= precio; }

void botonCofre::onDraw() {
  // A chest the balance does not cover is dimmed, its price in red.
  const bool puede = alcanza();
  blend = puede ? platform::kWhite : kTonoInalcanzable;
  alpha = puede ? 1.0f : kAlfaInalcanzable;
  Objeto::onDraw();
  platform::Canvas& c = canvas();
  centrarTexto(c);
  // The pressed art sits 2 px lower and the price plate with it; the range
  // stands below the chest and stays put.
  const float dy = pulsado() ? 2.0f : 0.0f;
  textoColor(c, x, y + dy, 2, std::to_string(precio), puede ? kNaranja : kRojoPrecio,
             platform::kBlack, kFont2);
  textoColor(c, x, y + kBajoRango, 2, std::to_string(nMin) + " - " + std::to_string(nMax),
             platform::kBlack, platform::kWhite, kFont2);
}

}  // namespace game
