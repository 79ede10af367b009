#pragma once
#include <string>

#include "game/net/controlador.h"

namespace game {

// Tells the server both ids, then makes the Facebook user id the player id and
// returns to r_inicio, whose check fetches that account. The reply is not read.
class comprobarFacebook : public Controlador {
 public:
  explicit comprobarFacebook(Juego& j);
  void onCreate() override;

  std::string idJugador;    // read on creation
  std::string idJugadorFB;  // read on creation

 protected:
  void atenderRespuesta() override;
};

}  // namespace game
