#pragma once
#include <cmath>
#include <cstdint>

namespace game {

// Whole numbers the game takes from a reply or the save file (levels, forms,
// positions, counts, goals, indices) are held within plus or minus this: far
// past any of them, as large as the server's own cap on a club's level, and
// small enough that every doubling, boost and sum the game makes of such
// numbers stays within int.
inline constexpr int kTopeEntero = 1'000'000;

// The one rounding of the game. Exact halves round away from zero (3.5 -> 4,
// 2.5 -> 3): form scaling, fatigue and halving all meet halves often, and a
// player reads "half of 7" as 4 rather than as the nearest even number. The
// result is held within kTopeEntero; NaN reads 0.
inline int redondear(double v) {
  if (!(v < kTopeEntero)) return v != v ? 0 : kTopeEntero;
  if (v <= -kTopeEntero) return -kTopeEntero;
  return static_cast<int>(std::round(v));
}

// The same rounding into 64 bits, for coins and experience, held within the
// range (2^63 is exact in a double; a value at or past it would not convert).
inline std::int64_t redondear64(double v) {
  constexpr double kTope = 9223372036854775808.0;
  if (!(v < kTope)) return v != v ? 0 : INT64_MAX;
  if (v <= -kTope) return INT64_MIN;
  return static_cast<std::int64_t>(std::round(v));
}

// A sum of coins or experience that stops at the ends of the 64-bit range
// instead of overflowing.
inline std::int64_t sumar64(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
  return r;
}

// A level scaled by form: level x form / 100, rounded, and never below 1.
inline int escalarPorForma(double nivel, double forma) {
  int n = redondear(nivel * forma / 100.0);
  return n < 1 ? 1 : n;
}

}  // namespace game
