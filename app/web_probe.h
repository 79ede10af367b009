#pragma once
#include <string>

#include "game/shell/juego.h"

namespace app {

// What the browser road test and the benchmark read of a running game, the way
// the headless harness reads it natively: the screen, the objects on it with
// their areas in logical pixels, and the few fields a player reads off them
// (a card's level and whether it is in the hand, the turn, the weather).
std::string probeJson(game::Juego& juego);

}  // namespace app
