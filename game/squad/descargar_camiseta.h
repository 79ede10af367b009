#pragma once
#include "game/net/controlador.h"

namespace game {

// Loads the club's name and shirt into the editor. While it is on the screen
// the editor is dimmed and its controls wait; once it has filled them it goes.
class descargarCamiseta : public Controlador {
 public:
  explicit descargarCamiseta(Juego& j);
  void onCreate() override;

 protected:
  void atenderRespuesta() override;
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
