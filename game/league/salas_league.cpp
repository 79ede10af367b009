#include "game/shell/juego.h"
#include "game/shell/salas.h"

namespace game {

void poblar_r_clasificacion(Juego&) {}
void poblar_r_partidosCasa(Juego&) {}
void poblar_r_partidosFuera(Juego&) {}

}  // namespace game
