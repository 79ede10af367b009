#include "game/shell/juego.h"
#include "game/shell/salas.h"

namespace game {

void poblar_r_menu(Juego&) {}

}  // namespace game
