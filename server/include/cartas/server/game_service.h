#pragma once

// Every rule the server applies to the game, over a storage it is given:
// accounts and their starting squads, the social-link bonus, matchmaking,
// results, squad saves, chests, shirts, the league table and the result
// lists, and how a copy of a request is told from a new one (resend.h).

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cartas/server/rules.h"
#include "cartas/server/storage.h"

namespace server {

struct ClubView {
  std::string name;
  Shirt shirt;
  int level = 1;
  std::int64_t exp = 0;
  std::int64_t coins = 0;
};

struct MatchStart {
  ClubView player;
  ClubView opponent;
  std::int64_t matchId = 0;
};

// A result as a client states it. The service keeps only what the rules
// allow: the score within what a match can give, and its own reckoning of
// the gain, experience, level and coins.
struct MatchResult {
  int goalsFor = 0;      // the player's goals
  int goalsAgainst = 0;  // the opponent's goals
  std::int64_t exp = 0;
  int resultCode = 0;  // 0 win, 1 draw, 2 loss, as the client reckoned it
  int level = 1;
  std::int64_t coins = 0;
  int levelUp = 0;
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
  kDone,      // applied now
  kRepeated,  // recognised as a copy; nothing changed
  kNoPlayer,  // the player id has no account
  kRejected,  // the request would leave an unusable state; nothing changed
};

struct ChestOutcome {
  Outcome outcome = Outcome::kDone;
  CardFace card;
};

struct MatchOutcome {
  Outcome outcome = Outcome::kDone;
  MatchStart match;
};

// What the service tells the operator's counters, once a change has
// committed. Calls come from any thread and must stay cheap.
class GameEvents {
 public:
  virtual ~GameEvents() = default;
  virtual void accountCreated() = 0;
  // A value a client sent (`value` names it: "dinero", "exp"...) that the
  // server reckoned otherwise.
  virtual void valueReckonedDifferently(std::string_view value) = 0;
};

// Milliseconds since the epoch; tests pass their own.
using Clock = std::function<std::int64_t()>;
Clock systemClock();

// Receives one line for each request whose stated value the service did not
// take (it stores its own reckoning instead). Names the club by its number,
// never the player id.
using Warn = std::function<void(const std::string&)>;

class GameService {
 public:
  GameService(Storage& storage, Rules& rules, Clock clock = systemClock(), Warn warn = {})
      : storage_(storage), rules_(rules), clock_(std::move(clock)), warn_(std::move(warn)) {}

  // How many requests had stated values replaced by the service's own.
  std::uint64_t corrections() const { return corrections_.load(); }

  // Finds the account, creating it on first contact. Pays the social-link
  // bonus once if the id was noted as a social id.
  ClubView identity(const std::string& playerId);
  // The account as identity() would answer it when that needs no write (it
  // exists and owes no bonus), from a read alone; nullopt otherwise.
  std::optional<ClubView> knownIdentity(const std::string& playerId);
  void noteSocialLink(const std::string& playerId, const std::string& socialId);

  MatchOutcome createMatch(const std::string& playerId);
  // 22 cards: the player's eleven, then the opponent's.
  std::optional<std::vector<CardFace>> matchCards(std::int64_t matchId);
  Outcome finishMatch(const std::string& playerId, const MatchResult& result);

  // As storage hands it out (null: no such player), never copied on the way.
  Squad squad(const std::string& playerId);
  Outcome saveSquad(const std::string& playerId, const std::vector<SquadEntry>& entries,
                    std::int64_t coins);
  ChestOutcome buyChest(const std::string& playerId, int minLevel, int maxLevel,
                        std::int64_t balance);

  std::optional<ClubView> club(const std::string& playerId);
  Outcome saveShirt(const std::string& playerId, const Shirt& shirt, const std::string& name);

  std::optional<std::vector<TableRow>> table(const std::string& playerId);
  std::optional<std::vector<ResultRow>> results(const std::string& playerId, bool home);

  // Set once, before the first request; must outlive the service's use.
  void setEvents(GameEvents* events) { events_ = events; }

 private:
  std::int64_t createHumanClub(StoreWriter& w, const std::string& playerId);
  void remember(StoreWriter& w, WriteRecord record);
  // A value a request stated beside the one the service stored instead.
  struct Reckoned {
    std::string_view value;  // its name on the wire
    std::int64_t stated, stored;
  };
  // One warning line and one count per request whose values were replaced.
  void corrected(std::string_view what, const ClubRecord& club,
                 const std::vector<Reckoned>& values);

  Storage& storage_;
  Rules& rules_;
  Clock clock_;
  GameEvents* events_ = nullptr;
  Warn warn_;
  std::atomic<std::uint64_t> corrections_{0};
};

}  // namespace server
