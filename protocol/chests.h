#pragma once

// The shop's seven chests: what each costs and the level range of its card.
// The client's shop shows them; the server charges by them.

#include <cstdint>
#include <optional>

namespace protocol {

struct Chest {
  std::int64_t price;
  int minLevel, maxLevel;
};

inline constexpr Chest kChests[] = {
    {2500, 10, 15},  {5000, 15, 20},  {10000, 20, 25}, {15000, 25, 30},
    {20000, 30, 35}, {30000, 35, 40}, {40000, 40, 45},
};

// The chest of that level range; nullopt when the shop has none.
constexpr std::optional<Chest> chestFor(int minLevel, int maxLevel) {
  for (const auto& c : kChests)
    if (c.minLevel == minLevel && c.maxLevel == maxLevel) return c;
  return std::nullopt;
}

}  // namespace protocol
