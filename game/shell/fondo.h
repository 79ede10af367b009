#pragma once
#include <string>

#include "game/shell/juego.h"

namespace game {

// A screen's background picture, behind everything else on the screen. Place it
// at the screen's centre.
class fondo : public Objeto {
 public:
  static constexpr int kProfundidad = 10000;
  fondo(Juego& j, std::string imagen) : Objeto(j) {
    sprite = std::move(imagen);
    depth = kProfundidad;
  }
};

}  // namespace game
