#pragma once
#include "game/match/reglas.h"
#include "game/match/secuenciador.h"
#include "game/net/controlador.h"

namespace game {

// The match screen's controller: downloads both lineups and then holds the
// match (the Partido it is) that the board, the sequencer and the roulette
// read and change through the rules. `descarga` (from Controlador) is 0
// waiting, 1 reply arrived, 2 match loaded.
class descargarMazo : public Controlador, public Partido {
 public:
  explicit descargarMazo(Juego& j);
  void onCreate() override;

  // Starts a turn; see secuenciador.h.
  FabricaSecuenciador crearSecuenciador;

 protected:
  void atenderRespuesta() override;
  AnteRechazo anteRechazo() const override { return AnteRechazo::AlMenu; }
};

}  // namespace game
