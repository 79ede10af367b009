#include "game/shell/juego.h"
#include "game/shell/salas.h"

namespace game {

void poblar_r_gestionMazo(Juego&) {}
void poblar_r_guardarMazo(Juego&) {}
void poblar_r_cofres(Juego&) {}
void poblar_r_abrirCofre(Juego&) {}
void poblar_r_camisetas(Juego&) {}
void poblar_r_guardarCamiseta(Juego&) {}

}  // namespace game
