#pragma once
#include "platform/canvas.h"

namespace game {

inline constexpr int kDisenyos = 27;

// A club shirt centred on (x, y): the base in the first colour, the design
// overlay in the second. A design outside 0..26 (only a server reply can bring
// one) draws the base alone: a plain shirt in the club's first colour reads
// better than some other club's design.
void dibujarCamiseta(platform::Canvas& c, float x, float y, float escala, int disenyo,
                     platform::Color color1, platform::Color color2);

}  // namespace game
