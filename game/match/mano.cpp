/*
 * Passes the requested hand position to the match controller's mostrarMano.
 */
#include "game/match/descargar_mazo.h"
#include "game/match/tablero.h"

namespace game {

void cambiarCartasPos(Juego& j, int p) { j.fijo<descargarMazo>().mostrarMano(p); }

}  // namespace game
