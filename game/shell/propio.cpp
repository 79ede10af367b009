/*
 * Lays a faint gold glaze over a box, then stronger 2 px strips along its top and bottom only, all
 * inset 4 px from the sides.
 */
#include "game/shell/propio.h"

namespace game {

void marcarPropio(platform::Canvas& c, float cx, float cy, float ancho, float alto) {
  const float l = cx - ancho / 2, r = cx + ancho / 2, t = cy - alto / 2, b = cy + alto / 2;
  c.fillRect({l + 4, t + 2, r - 4, b - 3}, kOroPropio, 0.16f);
  constexpr float kBorde = 2;
  c.fillRect({l + 4, t + 1, r - 4, t + 1 + kBorde}, kOroPropio, 0.9f);
  c.fillRect({l + 4, b - 2 - kBorde, r - 4, b - 2}, kOroPropio, 0.9f);
}

}  // namespace game
