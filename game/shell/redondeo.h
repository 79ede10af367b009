#pragma once
#include <cmath>

namespace game {

// The one rounding of the game. Exact halves round away from zero (3.5 -> 4,
// 2.5 -> 3): form scaling, fatigue and halving all meet halves often, and a
// player reads "half of 7" as 4 rather than as the nearest even number.
inline int redondear(double v) { return static_cast<int>(std::round(v)); }

// A level scaled by form: level x form / 100, rounded, and never below 1.
inline int escalarPorForma(double nivel, double forma) {
  int n = redondear(nivel * forma / 100.0);
  return n < 1 ? 1 : n;
}

}  // namespace game
