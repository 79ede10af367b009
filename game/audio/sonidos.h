#pragma once
// The game's sounds and its two music loops, by the names the game plays them
// by. The synth makes them; which effect or score each name is lives here.

#include "platform/synth/synth.h"

namespace game {

const platform::SoundSet& sonidos();

}  // namespace game
