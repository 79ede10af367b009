#pragma once

// The game's persistent state as plain records, read and written inside
// transactions. Storage keeps what it is given and answers what it is asked:
// it makes no game decision (who plays whom, what a card is worth, whether a
// request is a copy). Those live in the game service, which runs each
// endpoint's reads, checks and writes inside one transaction of this
// interface.
//
// Implementations: SQLite (sqlite_storage.h); every implementation must pass
// the backend-neutral suite in tests/server (storage_contract_test.cpp and
// the game service tests, both parameterised over a factory).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct Shirt {
  int design = 0;  // 0..26
  int color1 = 0;  // palette index 0..24
  int color2 = 0;  // palette index 0..24
  bool operator==(const Shirt&) const = default;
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
  bool operator==(const CardFace&) const = default;
};

// A card as a new club gets it.
struct NewCard {
  CardFace face;
  bool lineup = false;
};

// A club's league record so far, counted as each result is recorded, so
// that reading a table never goes back over the league's matches.
struct Standing {
  int played = 0, won = 0, drawn = 0, lost = 0, goalsFor = 0, goalsAgainst = 0;
  bool operator==(const Standing&) const = default;
};

struct ClubRecord {
  std::int64_t id = 0;   // given by storage on insert
  std::string playerId;  // empty for a computer club
  std::int64_t league = 0;
  std::string name;
  Shirt shirt;
  int level = 1;
  std::int64_t exp = 0;
  std::int64_t coins = 0;
  bool engaged = false;           // has met a human
  std::int64_t squadVersion = 0;  // raised by the service whenever the squad changes
  bool bonusPaid = false;
  Standing standing;
};

struct CardRecord {
  std::int64_t id = 0;  // given by storage on insert
  std::int64_t club = 0;
  bool lineup = false;
  CardFace face;
};

// A squad as storage hands it out: shared and never changed. A backend that
// keeps squads in memory hands every reader the same object until a write
// changes the squad, and then a new one; so a reader may keep what it made
// from an object for as long as it is handed that same object.
using Squad = std::shared_ptr<const std::vector<CardRecord>>;

enum class MatchStatus : int { kOpen = 0, kPlayed = 1, kAbandoned = 2 };

struct MatchRecord {
  std::int64_t id = 0;  // given by storage on insert
  std::int64_t league = 0;
  std::int64_t playerClub = 0;  // the human who asked for the match
  std::int64_t opponentClub = 0;
  std::int64_t homeClub = 0, awayClub = 0;
  std::int64_t squadVersion = 0;  // the player's squad version when it was made
  MatchStatus status = MatchStatus::kOpen;
  int homeGoals = 0, awayGoals = 0;  // meaningful once played
  std::int64_t createdAt = 0;        // milliseconds since the epoch
  std::int64_t finishedAt = 0;       // 0 while open
};

// One write the service applied to an account, kept for a while so that a
// copy of the request can be recognised. Storage does not read the texts.
struct WriteRecord {
  std::int64_t id = 0;  // given by storage on insert; grows with each record
  std::int64_t club = 0;
  std::string kind;            // which write
  std::string request;         // the request's values
  std::string before;          // the account's state before it
  std::string after;           // and after it
  std::string reply;           // what it answered
  std::int64_t appliedAt = 0;  // milliseconds since the epoch
};

// Reads see one consistent snapshot for the whole transaction.
class StoreReader {
 public:
  virtual ~StoreReader() = default;

  virtual std::optional<ClubRecord> clubByPlayer(const std::string& playerId) = 0;
  virtual std::optional<ClubRecord> clubById(std::int64_t clubId) = 0;
  virtual std::vector<ClubRecord> clubsInLeague(std::int64_t league) = 0;  // by id
  // A computer club that has never met a human, from the oldest league that
  // has one (lowest league id, then lowest club id).
  virtual std::optional<ClubRecord> oldestFreeComputerClub() = 0;

  virtual std::vector<CardRecord> cards(std::int64_t clubId) = 0;  // by card id
  // The squad of the player's club, by card id; null when there is no such player.
  virtual Squad cardsOfPlayer(const std::string& playerId) = 0;

  // Whether any player id has been noted against this social id.
  virtual bool socialLinkNoted(const std::string& socialId) = 0;

  virtual std::optional<MatchRecord> openMatch(std::int64_t playerClub) = 0;
  // The 22 cards stored with the match, in the order given at insert; nullopt
  // if unknown or no longer open (a finished match keeps no cards).
  virtual std::optional<std::vector<CardFace>> matchCards(std::int64_t matchId) = 0;
  virtual std::vector<MatchRecord> playedMatchesInLeague(std::int64_t league) = 0;
  // Played matches where the club was home (or away), newest finished first, at most `limit`.
  virtual std::vector<MatchRecord> playedMatchesOf(std::int64_t clubId, bool home, int limit) = 0;

  // The club's kept write records, oldest first.
  virtual std::vector<WriteRecord> writes(std::int64_t clubId) = 0;
};

class StoreWriter : public virtual StoreReader {
 public:
  virtual std::int64_t insertLeague() = 0;
  virtual std::int64_t insertClub(const ClubRecord& club) = 0;  // club.id is ignored
  // Stores every field but id and playerId.
  virtual void updateClub(const ClubRecord& club) = 0;
  // Removes the club and its cards; only ever done to a club no match names.
  virtual void deleteClub(std::int64_t clubId) = 0;

  virtual std::int64_t insertCard(std::int64_t clubId, const CardFace& face, bool lineup) = 0;
  // A new club's squad, its cards' ids growing in the order given; a
  // backend may store them in one statement.
  virtual void insertCards(std::int64_t clubId, const std::vector<NewCard>& cards) {
    for (const auto& c : cards) insertCard(clubId, c.face, c.lineup);
  }
  virtual void setLineup(std::int64_t cardId, bool lineup) = 0;
  virtual void deleteCard(std::int64_t cardId) = 0;

  // Noting the same pair again changes nothing.
  virtual void noteSocialLink(const std::string& socialId, const std::string& playerId,
                              std::int64_t at) = 0;

  // `cards` are the player's eleven then the opponent's; returns the new id.
  virtual std::int64_t insertMatch(const MatchRecord& match,
                                   const std::vector<CardFace>& cards) = 0;
  // Stores status, goals and finishedAt; a match no longer open drops its cards.
  virtual void updateMatch(const MatchRecord& match) = 0;

  virtual std::int64_t recordWrite(const WriteRecord& record) = 0;  // record.id is ignored
  // Drops the club's records applied before `before`.
  virtual void forgetWrites(std::int64_t clubId, std::int64_t before) = 0;
};

// What storage tells the operator's counters. Calls come from any thread
// and must stay cheap; the default ignores them.
class StorageEvents {
 public:
  virtual ~StorageEvents() = default;
  // A transaction (or a batch of writes sharing one) committed durably.
  virtual void committed(std::size_t writes, double seconds) = 0;
  // A write failed for a reason of the database's own, not the work's.
  virtual void failed() = 0;
  // A write ran again after losing a race with another.
  virtual void retried() = 0;
};

class Storage {
 public:
  virtual ~Storage() = default;

  // Whether the database answers and its schema is the one this program
  // writes; for readiness checks, so it never throws and returns quickly.
  // This default only proves the database answers a read; a backend that
  // can read its schema version checks that too.
  virtual bool schemaCurrent() {
    try {
      read([](StoreReader& r) { r.clubById(0); });
      return true;
    } catch (...) {
      return false;
    }
  }
  // Who hears of commits, failures and retries (nullptr: nobody); a server
  // sets itself here for its lifetime.
  void setEvents(StorageEvents* events) { events_.store(events); }

  // Runs `work` in one read transaction. An exception from `work` passes through.
  virtual void read(const std::function<void(StoreReader&)>& work) = 0;

  // Runs `work` in one write transaction and commits durably before
  // returning. An exception from `work` rolls back everything it wrote and
  // passes through. A backend may run `work` more than once (after a
  // serialization failure, say), each time in a fresh transaction, so
  // `work` must keep its results only in what it assigns on each run.
  // Writes from concurrent calls never interleave inside one run.
  virtual void write(const std::function<void(StoreWriter&)>& work) = 0;

  // A bulk write (an account's creation: a club and dozens of cards) may be
  // run after short writes that arrived later, so that a burst of them does
  // not hold every other player's purchase. A backend that runs writes side
  // by side can ignore it, as this default does.
  enum class WriteSize { kShort, kBulk };
  virtual void write(const std::function<void(StoreWriter&)>& work, WriteSize) { write(work); }

 protected:
  std::atomic<StorageEvents*> events_{nullptr};
};

// Value-returning helpers over Storage::read and Storage::write.
template <class F>
auto readIn(Storage& s, F&& f) {
  using R = decltype(f(std::declval<StoreReader&>()));
  std::optional<R> out;
  s.read([&](StoreReader& r) { out.emplace(f(r)); });
  return std::move(*out);
}

template <class F>
auto writeIn(Storage& s, F&& f, Storage::WriteSize size = Storage::WriteSize::kShort) {
  using R = decltype(f(std::declval<StoreWriter&>()));
  std::optional<R> out;
  s.write([&](StoreWriter& w) { out.emplace(f(w)); }, size);
  return std::move(*out);
}

}  // namespace server
