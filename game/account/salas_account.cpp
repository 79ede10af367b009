#include "game/account/comprobar_facebook.h"
#include "game/account/dialogo_facebook.h"
#include "game/account/verificar_identidad.h"
#include "game/shell/juego.h"
#include "game/shell/salas.h"

namespace game {

namespace {

// The pitch behind the account screens. Stands in until the shell's shared
// background object exists; it has no behaviour beyond its image.
class fondoCuenta : public Objeto {
 public:
  explicit fondoCuenta(Juego& j) : Objeto(j) {
    sprite = "Spr_fondo";
    depth = 1000;
  }
};

constexpr float kCentroX = platform::kScreenWidth / 2.0f;
constexpr float kCentroY = platform::kScreenHeight / 2.0f;

void fondo(Juego& j) { j.crear<fondoCuenta>(kCentroX, kCentroY); }

}  // namespace

void poblar_r_inicio(Juego& j) {
  fondo(j);
  j.crear<verificarIdentidad>(kCentroX, kCentroY);
}

void poblar_r_facebook(Juego& j) {
  fondo(j);
  j.crear<dialogoFacebook>(kCentroX, 290);
  j.crear<botonSiFacebook>(kCentroX - 140, 490);
  j.crear<botonNoFacebook>(kCentroX + 140, 490);
}

void poblar_r_sinFacebook(Juego& j) {
  fondo(j);
  j.crear<verificarIdentidadSF>(kCentroX, kCentroY);
}

void poblar_r_conFacebook(Juego& j) {
  fondo(j);
  j.crear<comprobarFacebook>(kCentroX, kCentroY);
}

}  // namespace game
