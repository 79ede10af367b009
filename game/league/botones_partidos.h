#pragma once
#include "game/shell/boton.h"

namespace game {

// From the league table to the player's past home matches.
class partidosCasa : public BotonPush {
 public:
  explicit partidosCasa(Juego& j) : BotonPush(j, "Spr_boton", "sonidoBien") {
    etiqueta = "En Casa";
    colorEtiqueta = platform::kBlack;
    contornoEtiqueta = platform::kWhite;
  }
  void accion() override { j.irA(r_partidosCasa); }
};

// From the league table to the player's past away matches.
class partidosFuera : public BotonPush {
 public:
  explicit partidosFuera(Juego& j) : BotonPush(j, "Spr_boton", "sonidoBien") {
    etiqueta = "Fuera";
    colorEtiqueta = platform::kBlack;
    contornoEtiqueta = platform::kWhite;
  }
  void accion() override { j.irA(r_partidosFuera); }
};

}  // namespace game
