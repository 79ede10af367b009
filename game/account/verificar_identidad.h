#pragma once
#include <string>
#include <string_view>

#include "game/net/controlador.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace game {

// A new player id: a drawn whole number from 10 to 98, then day, month, year,
// hour, minute and second of the local clock, each in decimal without leading
// zeros, run together (11 to 16 digits). Text from the start: an id of 16 digits
// does not survive a double.
std::string generarIdJugador(platform::Random& azar, platform::Clock& reloj);

// Whether the server can take the text as a player id: 1 to 20 decimal digits,
// not all of them zeros. Anything else ("0", an empty text, a sign, a space, a
// damaged save file) could never be accepted, so it counts as no id at all.
bool idJugadorValido(std::string_view id);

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
  // A refused id is one the server will never take: the check makes a new one
  // and asks again, once; a second refusal waits for the time limit.
  AnteRechazo anteRechazo() const override {
    return renovado_ ? AnteRechazo::Esperar : AnteRechazo::Propio;
  }
  void atenderRechazo() override;

 private:
  void nuevoId();

  bool ofreceFacebook_;
  bool renovado_ = false;
};

// The same check on r_sinFacebook, for a player who refused the offer: it never
// leads back to the offer.
class verificarIdentidadSF : public verificarIdentidad {
 public:
  explicit verificarIdentidadSF(Juego& j);
};

}  // namespace game
