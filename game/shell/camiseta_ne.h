#pragma once
#include <string>

#include "game/shell/juego.h"
#include "platform/types.h"

namespace game {

// A fixed shirt with a club name above it, for decoration.
class camisetaNE : public Objeto {
 public:
  using Objeto::Objeto;
  void onCreate() override;
  void onDraw() override;

  int tipoD = 0;
  platform::Color color1, color2;
  float escala = 1;
  std::string nombre;
};

}  // namespace game
