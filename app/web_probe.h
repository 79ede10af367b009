#pragma once
#include <string>

#include "game/shell/juego.h"
#include "platform/sdl/sdl_text_dialog.h"

namespace app {

// What the browser road test and the benchmark read of a running game, the way
// the headless harness reads it natively: the screen, the objects on it with
// their areas in logical pixels, and the few fields a player reads off them
// (a card's level and whether it is in the hand, the turn, the weather, a
// name), and the text dialog: whether it is open, its line and where that is.
std::string probeJson(game::Juego& juego, const platform::SdlTextDialog& dialog);

}  // namespace app
