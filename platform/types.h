#pragma once
#include <cstdint>

namespace platform {

struct Color {
  std::uint8_t r = 255, g = 255, b = 255;
  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kBlack{0, 0, 0};

struct Rect {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool overlaps(const Rect& o) const {
    return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
  }
  bool contains(float x, float y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The primary pointer, as mouse and first touch both drive it. Coordinates are
// logical screen pixels (1024x768), already mapped through the letterbox.
struct PointerEvent {
  enum class Kind { Down, Up, Move } kind = Kind::Move;
  float x = 0, y = 0;
};

inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;
inline constexpr int kFramesPerSecond = 60;

}  // namespace platform
