#pragma once
#include "game/shell/boton.h"

namespace game {

// Leaves the shirt editor. Once the club's shirt has loaded it stores the
// editor's values for the upload screen; before that there is nothing of the
// player's to store, and it goes straight back to the menu.
class botonNombre;
class camisetaEditar;
class pintura1camiseta;
class pintura2camiseta;

class botonSalirCamiseta : public BotonPush {
 public:
  explicit botonSalirCamiseta(Juego& j) : BotonPush(j, "Spr_botonSalir") {}
  void onLinked() override;
  void accion() override;

 private:
  const camisetaEditar* editor_ = nullptr;
  const pintura1camiseta* p1_ = nullptr;
  const pintura2camiseta* p2_ = nullptr;
  const botonNombre* nombre_ = nullptr;
};

}  // namespace game
