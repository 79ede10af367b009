#include "game/shell/juego.h"
#include "game/shell/salas.h"

namespace game {

void poblar_r_versus(Juego&) {}
void poblar_r_juegoCartas(Juego&) {}
void poblar_r_analisis(Juego&) {}
void poblar_r_finalizarPartido(Juego&) {}

}  // namespace game
