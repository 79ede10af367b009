#pragma once
#include "game/net/controlador.h"

namespace game {

// Loads the club's name and shirt into the editor. While it is on the screen
// the editor is dimmed and its controls wait; once it has filled them it goes.
class botonNombre;
class camisetaEditar;
class pintura1camiseta;
class pintura2camiseta;

class descargarCamiseta : public Controlador {
 public:
  explicit descargarCamiseta(Juego& j);
  void onLinked() override;
  void onCreate() override;

 protected:
  void atenderRespuesta() override;

 private:
  camisetaEditar* editor_ = nullptr;
  pintura1camiseta* p1_ = nullptr;
  pintura2camiseta* p2_ = nullptr;
  botonNombre* nombre_ = nullptr;
};

// Uploads the shirt and name the editor stored, then opens the main menu.
class guardarCamiseta : public Controlador {
 public:
  explicit guardarCamiseta(Juego& j);
  void onCreate() override;

 protected:
  void atenderRespuesta() override;
  AnteRechazo anteRechazo() const override { return AnteRechazo::ComoRespuesta; }
};

}  // namespace game
