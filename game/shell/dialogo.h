#pragma once
// How the game's one text dialog looks: its labels, font and art.

#include "game/shell/fuentes.h"
#include "platform/text_dialog.h"

namespace game {

inline platform::DialogStyle estiloDialogo() {
  platform::DialogStyle e;
  e.ok = "Aceptar";
  e.cancel = "Cancelar";
  e.font = kFont2;
  e.panel = "Spr_panel";
  e.okButton = "Spr_boton";
  e.cancelButton = "Spr_botonRojo";
  return e;
}

}  // namespace game
