#pragma once
#include "game/shell/juego.h"

namespace game {

// The lineup notice: lists the three rules over a dark veil, counts down from 8
// and then restarts the squad screen, which throws away every change made on it.
class fundidoNegroMazo : public Objeto {
 public:
  explicit fundidoNegroMazo(Juego& j);
  void onStep() override;
  void onDraw() override;

  int contador = 0;  // frames since the shown number last changed
  int segundos = 8;  // the number shown

  static constexpr int kFramesPorSegundo = 31;
};

}  // namespace game
