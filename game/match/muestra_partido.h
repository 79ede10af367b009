#pragma once
#include <string>

#include "game/shell/juego.h"

// A match as it looks in play, for the tools that show the match screens
// without a game server (screenshots, the frame benchmark). They answer the
// two requests with these replies and, once the board has loaded, may set it
// in the middle of a turn.
namespace game {

// A reply of "crearPartido": two clubs with their shirts, experience, coins, match id.
std::string muestraRespuestaCrearPartido();

// A reply of "descargarPartido2" for a match whose weather is `tiempo`: two
// lineups of eleven in which a few cards favour that weather.
std::string muestraRespuestaDescarga(int tiempo);

// Puts the first two cards of the hand into the player's slots and, up to
// `cartasRival` (0..2), opponent cards of the computer's positions into its
// slots, as the board stands while a turn is being played.
void prepararMitadDeTurno(Juego& j, int cartasRival = 2);

}  // namespace game
