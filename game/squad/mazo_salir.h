#pragma once
#include "game/shell/boton.h"

namespace game {

class descargarMazo1;
class panelMenuInfo;

// The squad screen's exit. Before the squad is built it only leaves for the
// menu; afterwards it lets through a valid lineup, stored for the upload
// screen, and brings up the lineup notice for any other. No sound.
class botonSalirMazo : public BotonPush {
 public:
  explicit botonSalirMazo(Juego& j) : BotonPush(j, "Spr_botonSalir") {}
  void onLinked() override;
  void accion() override;

 private:
  descargarMazo1* control_ = nullptr;
  panelMenuInfo* panel_ = nullptr;

  void ponerAlDia();
  void guardarMazoEnArchivo();
};

}  // namespace game
