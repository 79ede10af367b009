#pragma once
#include <cmath>
#include <cstdint>

namespace game {

// The one rounding of the game. Exact halves round away from zero (3.5 -> 4,
// 2.5 -> 3): form scaling, fatigue and halving all meet halves often, and a
// player reads "half of 7" as 4 rather than as the nearest even number.
inline int redondear(double v) { return static_cast<int>(std::round(v)); }

// The same rounding into 64 bits, for coins and experience, held within the
// range (2^63 is exact in a double; a value at or past it would not convert).
inline std::int64_t redondear64(double v) {
  constexpr double kTope = 9223372036854775808.0;
  if (!(v < kTope)) return v != v ? 0 : INT64_MAX;
  if (v <= -kTope) return INT64_MIN;
  return static_cast<std::int64_t>(std::round(v));
}

// A level scaled by form: level x form / 100, rounded, and never below 1.
inline int escalarPorForma(double nivel, double forma) {
  int n = redondear(nivel * forma / 100.0);
  return n < 1 ? 1 : n;
}

}  // namespace game
