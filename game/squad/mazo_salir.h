#pragma once
#include "game/shell/boton.h"

namespace game {

// The squad screen's exit. Before the squad is built it only leaves for the
// menu; afterwards it lets through a valid lineup, stored for the upload
// screen, and brings up the lineup notice for any other. No sound.
class botonSalirMazo : public BotonPush {
 public:
  explicit botonSalirMazo(Juego& j) : BotonPush(j, "Spr_botonSalir") {}
  void accion() override;
};

// Every card still on the screen, in reply order, with its lineup flag, and
// the panel's balance, sales included.
void guardarMazoEnArchivo(Juego& j);

}  // namespace game
