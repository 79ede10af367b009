#pragma once
#include <string>

#include "game/net/controlador.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace game {

// A new player id: a drawn whole number from 10 to 98, then day, month, year,
// hour, minute and second of the local clock, each in decimal without leading
// zeros, run together (11 to 16 digits). Text from the start: an id of 16 digits
// does not survive a double.
std::string generarIdJugador(platform::Random& azar, platform::Clock& reloj);

// The identity check of r_inicio: makes sure there is a player id, wipes the
// save file down to the id and the Facebook flag, and either offers Facebook
// (no account linked yet) or fetches the club's values and opens the menu.
class verificarIdentidad : public Controlador {
 public:
  explicit verificarIdentidad(Juego& j);

  void onCreate() override;

  std::string idJugador;  // always text, never a number
  double fb = 0;          // 0: no Facebook account linked

 protected:
  verificarIdentidad(Juego& j, const EntradaIndice& fila, bool ofreceFacebook);
  void atenderRespuesta() override;

 private:
  bool ofreceFacebook_;
};

// The same check on r_sinFacebook, for a player who refused the offer: it never
// leads back to the offer.
class verificarIdentidadSF : public verificarIdentidad {
 public:
  explicit verificarIdentidadSF(Juego& j);
};

}  // namespace game
