#pragma once
#include "platform/canvas.h"

namespace game {

// How the player's own club stands out in a list: a warm tint on its row, a
// gold glaze with a gold rim over the part that is its own, and its name in gold.
inline constexpr platform::Color kTonoPropio{255, 226, 150};
inline constexpr platform::Color kOroPropio{255, 214, 64};

// The glaze and rim over a box centred on (cx, cy).
void marcarPropio(platform::Canvas& c, float cx, float cy, float ancho, float alto);

}  // namespace game
