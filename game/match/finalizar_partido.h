#pragma once
#include "game/net/controlador.h"

namespace game {

// The result screen's controller: uploads the match result with the player's
// new totals, as the analysis saved them, and returns to the main menu once
// the server has taken it. The reply's body means nothing.
// The result upload's query after "valid", read from the save file with the
// result screen's own defaults.
Consulta consultaFinalizarPartido(platform::IniStore& ini);

class finalizarPartido : public Controlador {
 public:
  explicit finalizarPartido(Juego& j);
  void onCreate() override;

 protected:
  void atenderRespuesta() override;
  AnteRechazo anteRechazo() const override { return AnteRechazo::ComoRespuesta; }
};

}  // namespace game
