#pragma once
#include "game/net/controlador.h"

namespace game {

// The squad upload: sends what the squad screen stored and opens the menu on
// any reply.
class guardarMazo : public Controlador {
 public:
  explicit guardarMazo(Juego& j);
  void onCreate() override;

 protected:
  void atenderRespuesta() override;
  AnteRechazo anteRechazo() const override { return AnteRechazo::ComoRespuesta; }
};

// The upload's query after "valid", read from the save file with the upload's
// own defaults: idJugador, then c<n> and e<n> card by card, dinero and total.
Consulta consultaGuardarMazo(platform::IniStore& ini);

}  // namespace game
