#pragma once

// The game's persistent state, seen as the operations the endpoints need.
// Every operation is one transaction; write operations carry their own
// resend guard so that a repeated request leaves the state as the first one
// did. Implementations: SQLite (sqlite_storage.h); others must pass the same
// storage test suite.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace server {

struct Shirt {
  int design = 0;  // 0..26
  int color1 = 0;  // palette index 0..24
  int color2 = 0;  // palette index 0..24
};

struct ClubView {
  std::string name;
  Shirt shirt;
  int level = 1;
  std::int64_t exp = 0;
  std::int64_t coins = 0;
};

enum Position : int { kGoalkeeper = 1, kDefender = 2, kMidfielder = 3, kForward = 4 };

// A card as it is generated or shown in a match: no identity of its own.
struct CardFace {
  int level = 1;
  int form = 100;  // percent
  std::string name;
  int pos = kDefender;
  int weather = 0;  // 0..3
  std::int64_t price = 0;
};

struct SquadCard {
  std::int64_t id = 0;
  bool lineup = false;
  CardFace face;
};

struct MatchStart {
  ClubView player;
  ClubView opponent;
  std::int64_t matchId = 0;
};

struct MatchResult {
  int goalsFor = 0;      // the player's goals
  int goalsAgainst = 0;  // the opponent's goals
  std::int64_t exp = 0;
  int resultCode = 0;  // 0 win, 1 draw, 2 loss, as the client reckoned it
  int level = 1;
  std::int64_t coins = 0;
  int levelUp = 0;
};

struct TableRow {
  std::string name;
  int played = 0, won = 0, drawn = 0, lost = 0, goalsFor = 0, goalsAgainst = 0, points = 0;
};

// One finished match seen from the player's side: for the home list the
// player's club is first, for the away list second.
struct ResultRow {
  std::string firstName, secondName;
  int firstGoals = 0, secondGoals = 0;
  Shirt rivalShirt;
};

struct SquadEntry {
  std::int64_t cardId = 0;
  bool lineup = false;
};

enum class Outcome {
  kDone,        // applied now
  kRepeated,    // recognised as a resend; nothing changed
  kNoPlayer,    // the player id has no account
  kRejected,    // the request would leave an unusable state; nothing changed
};

struct ChestOutcome {
  Outcome outcome = Outcome::kDone;
  CardFace card;
};

struct MatchOutcome {
  Outcome outcome = Outcome::kDone;
  MatchStart match;
};

class Storage {
 public:
  virtual ~Storage() = default;

  // Finds the account, creating it on first contact. Pays the social-link
  // bonus once if the id was noted as a social id.
  virtual ClubView identity(const std::string& playerId) = 0;
  virtual void noteSocialLink(const std::string& playerId, const std::string& socialId) = 0;

  virtual MatchOutcome createMatch(const std::string& playerId) = 0;
  // 22 cards: the player's eleven, then the opponent's.
  virtual std::optional<std::vector<CardFace>> matchCards(std::int64_t matchId) = 0;
  virtual Outcome finishMatch(const std::string& playerId, const MatchResult& result) = 0;

  virtual std::optional<std::vector<SquadCard>> squad(const std::string& playerId) = 0;
  virtual Outcome saveSquad(const std::string& playerId, const std::vector<SquadEntry>& entries,
                            std::int64_t coins) = 0;
  virtual ChestOutcome buyChest(const std::string& playerId, int minLevel, int maxLevel,
                                std::int64_t balance) = 0;

  virtual std::optional<ClubView> club(const std::string& playerId) = 0;
  virtual Outcome saveShirt(const std::string& playerId, const Shirt& shirt,
                            const std::string& name) = 0;

  virtual std::optional<std::vector<TableRow>> table(const std::string& playerId) = 0;
  virtual std::optional<std::vector<ResultRow>> results(const std::string& playerId, bool home) = 0;
};

}  // namespace server
