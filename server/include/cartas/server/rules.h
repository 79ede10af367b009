#pragma once

// The game rules the server owns: what a new club, a computer club, a chest
// card look like. Storage implementations call these so that every backend
// deals the same game.

#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "cartas/server/storage.h"

namespace server {

constexpr int kLeagueSize = 10;
constexpr std::int64_t kStartingCoins = 10000;
constexpr std::int64_t kSocialBonus = 10000;
constexpr int kSquadLimit = 300;  // a chest beyond this is refused
constexpr int kResultListLimit = 50;

struct NewCard {
  CardFace face;
  bool lineup = false;
};

struct NewClub {
  std::string name;
  Shirt shirt;
  std::vector<NewCard> squad;
};

// Thread-safe; every draw takes a lock (draws are rare next to I/O).
class Rules {
 public:
  explicit Rules(std::uint64_t seed);
  Rules();

  NewClub humanClub(const std::vector<std::string>& takenNames);
  NewClub computerClub(const std::vector<std::string>& takenNames);
  CardFace chestCard(int minLevel, int maxLevel);
  int drawIndex(int count);  // uniform in [0, count)
  bool coinFlip();

  static std::int64_t priceForLevel(int level);
  // One goalkeeper, eleven cards, at most five in each outfield position.
  static bool validLineup(const std::vector<int>& lineupPositions);

 private:
  NewClub clubWith(std::string name, int minLevel, int maxLevel);
  CardFace card(int pos, int minLevel, int maxLevel);
  std::string playerName();
  std::string clubName();
  std::string freeClubName(const std::vector<std::string>& taken);
  int uniform(int lo, int hi);

  std::mutex mutex_;
  std::mt19937_64 rng_;
};

}  // namespace server
