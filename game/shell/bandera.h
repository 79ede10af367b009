#pragma once
#include "game/shell/juego.h"

namespace game {

// A waving flag, for decoration: one of three flags, each at its own pace.
class bandera : public Objeto {
 public:
  using Objeto::Objeto;
  void onCreate() override;
};

}  // namespace game
