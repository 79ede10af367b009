#pragma once
#include <cstdint>

#include "game/shell/juego.h"

namespace game {

// The coin and level panel. Its position is the left point of the coin text;
// the panel image reaches 52 px further left, where the coin icon sits.
class panelMenuInfo : public Objeto {
 public:
  using Objeto::Objeto;
  void onCreate() override;
  void onDraw() override;
  platform::Rect bbox() const override;

  // Other objects of the screen change the balance shown: sales, the analysis
  // count-up. The level stays as read.
  std::int64_t dinero = 0;
  int nivel = 0;
};

}  // namespace game
