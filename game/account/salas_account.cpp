#include "game/shell/juego.h"
#include "game/shell/salas.h"

namespace game {

void poblar_r_inicio(Juego&) {}
void poblar_r_facebook(Juego&) {}
void poblar_r_sinFacebook(Juego&) {}
void poblar_r_conFacebook(Juego&) {}

}  // namespace game
