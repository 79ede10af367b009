#include "game/shell/bandera.h"

namespace game {

void bandera::onCreate() {
  sprite = azar().choose({"Spr_bandera1", "Spr_bandera2", "Spr_bandera3"});
  imageIndex = 0;
  // Drawn once and kept, so flags side by side never wave in step.
  imageSpeed = static_cast<float>(azar().real(0.2, 0.4));
}

}  // namespace game
