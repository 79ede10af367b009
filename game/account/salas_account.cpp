/*
 * Fills the four account rooms, each with the background first and then either the object that
 * runs the room's check or, in r_facebook, the offer's dialog and its two buttons.
 */
#include "game/account/comprobar_facebook.h"
#include "game/account/dialogo_facebook.h"
#include "game/account/verificar_identidad.h"
#include "game/shell/fondo.h"
#include "game/shell/juego.h"
#include "game/shell/salas.h"

namespace game {

namespace {

constexpr float kCentroX = platform::kScreenWidth / 2.0f;
constexpr float kCentroY = platform::kScreenHeight / 2.0f;

void ponerFondo(Juego& j) { j.crear<fondo>(kCentroX, kCentroY, "Spr_fondo"); }

}  // namespace

void poblar_r_inicio(Juego& j) {
  ponerFondo(j);
  j.crear<verificarIdentidad>(kCentroX, kCentroY);
}

void poblar_r_facebook(Juego& j) {
  ponerFondo(j);
  j.crear<dialogoFacebook>(kCentroX, 290);
  j.crear<botonSiFacebook>(kCentroX - 140, 490);
  j.crear<botonNoFacebook>(kCentroX + 140, 490);
}

// With fb still 0 the plain check would go straight back to r_facebook; this variant sends its
// request instead.
void poblar_r_sinFacebook(Juego& j) {
  ponerFondo(j);
  j.crear<verificarIdentidadSF>(kCentroX, kCentroY);
}

void poblar_r_conFacebook(Juego& j) {
  ponerFondo(j);
  j.crear<comprobarFacebook>(kCentroX, kCentroY);
}

}  // namespace game
