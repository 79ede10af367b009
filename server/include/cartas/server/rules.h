#pragma once

// The game rules the server owns, as plain code over plain values: what a
// new club, a computer club and a chest card look like, what a lineup is,
// which eleven a club fields, how a league table is reckoned and ranked.
//
// A computer club's squad is not stored: it is made from the club's id
// (computerSquad), so every server, every restart and every later version
// of this program fields the same rivals in a league already in play.
// Files written before that keep their computer clubs' cards, and those are
// what such a club plays with (playingSquad).

#include <cstdint>
#include <mutex>
#include <optional>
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

struct TableRow {
  std::string name;
  int played = 0, won = 0, drawn = 0, lost = 0, goalsFor = 0, goalsAgainst = 0, points = 0;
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
  // A name and a shirt; the squad is computerSquad's, made from the id the
  // club is stored under.
  NewClub computerClub(const std::vector<std::string>& takenNames);
  CardFace chestCard(int minLevel, int maxLevel);
  int drawIndex(int count);  // uniform in [0, count)
  bool coinFlip();

  // The rival for a match: any other club of the league, all equally likely;
  // nullopt when the club is alone.
  std::optional<ClubRecord> rival(const std::vector<ClubRecord>& league, std::int64_t self);

  // The seventeen cards of a computer club that has none stored, from its id
  // alone, with ids 1..17 in the order they were made. Whatever changes here
  // changes the rivals of every league in play: keep it as it is (a test
  // pins one club's squad).
  static std::vector<CardRecord> computerSquad(std::int64_t clubId);

  static std::int64_t priceForLevel(int level);
  // One goalkeeper, eleven cards, at most five in each outfield position.
  static bool validLineup(const std::vector<int>& lineupPositions);

 private:
  NewClub clubNamed(std::string name);  // and a shirt
  std::string clubName();
  std::string freeClubName(const std::vector<std::string>& taken);
  int uniform(int lo, int hi);

  std::mutex mutex_;
  std::mt19937_64 rng_;
};

// The eleven a club takes into a match: its lineup cards ordered by
// position; a squad left short (only hand-made requests can do that) is
// completed with its best other cards. Fewer than eleven if the squad is.
std::vector<CardFace> fieldedEleven(std::vector<CardRecord> squad);

// The cards a club plays with: those stored for it, or for a computer club
// with none stored, the squad made from its id. Every reader of a rival's
// squad goes through here.
std::vector<CardRecord> playingSquad(StoreReader& reader, const ClubRecord& club);

// Counts a played match into a club's standing.
void countResult(Standing& standing, int goalsFor, int goalsAgainst);

// A league's table from its clubs' standings: three points a win, one a
// draw; ranked by points, then goal difference, then goals scored, then name.
std::vector<TableRow> leagueTable(const std::vector<ClubRecord>& clubs);

}  // namespace server
