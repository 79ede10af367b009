#pragma once
#include "game/shell/boton.h"

namespace game {

// The exit buttons other screens place. None of them makes a sound: leaving
// a screen is not a choice to confirm.

// Back to the main menu.
class botonSalir : public BotonPush {
 public:
  explicit botonSalir(Juego& j) : BotonPush(j, "Spr_botonSalir") {}
  void accion() override { j.irA(r_menu); }
};

// Back to the league table from a results list.
class botonSalirClasif : public BotonPush {
 public:
  explicit botonSalirClasif(Juego& j) : BotonPush(j, "Spr_botonSalir") {}
  void accion() override { j.irA(r_clasificacion); }
};

// Closes the game at once; nothing is saved or sent.
class botonQuitarJuego : public BotonPush {
 public:
  explicit botonQuitarJuego(Juego& j) : BotonPush(j, "Spr_botonQuitarJuego") {}
  void accion() override { j.terminar(); }
};

}  // namespace game
