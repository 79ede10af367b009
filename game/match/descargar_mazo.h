#pragma once
#include "game/match/reglas.h"
#include "game/match/secuenciador.h"
#include "game/net/controlador.h"

namespace game {

class botonPelota;

// The match screen's controller: downloads both lineups and then holds the
// match (the Partido it is) that every object of the board shows and feeds
// through the rules. `descarga` (from Controlador) is 0 waiting, 1 reply
// arrived, 2 match loaded.
class descargarMazo : public Controlador, public Partido {
 public:
  explicit descargarMazo(Juego& j);
  void onCreate() override;

  bool cargado() const { return descarga == 2; }
  // Lays out the hand for the requested position (1..4), keeping to the
  // turn's positions (posicionMostrable); the list button shows the position.
  void mostrarMano(int pedida);
  // The ball comes with the download: nullptr until then.
  botonPelota* pelota() const { return pelota_; }

  // Starts a turn; see secuenciador.h.
  FabricaSecuenciador crearSecuenciador;

 protected:
  void atenderRespuesta() override;
  AnteRechazo anteRechazo() const override { return AnteRechazo::AlMenu; }

 private:
  botonPelota* pelota_ = nullptr;
};

}  // namespace game
