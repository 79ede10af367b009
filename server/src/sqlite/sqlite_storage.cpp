#include "cartas/server/sqlite_storage.h"

#include "sqlite/wal_buffer.h"

#include <fcntl.h>
#include <pthread.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <unordered_map>

namespace server {
namespace {

class Db;

// A cached prepared statement in use; resets itself when the caller is done.
class Stmt {
 public:
  Stmt(sqlite3_stmt* s, sqlite3* db) : s_(s), db_(db) {}
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  ~Stmt() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }

  void bindAll(int) {}
  template <class T, class... Rest>
  void bindAll(int i, const T& v, const Rest&... rest) {
    bindOne(i, v);
    bindAll(i + 1, rest...);
  }

  // True while a row is available.
  bool step() {
    int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("sqlite step: ") + sqlite3_errmsg(db_));
  }
  std::int64_t i64(int col) const { return sqlite3_column_int64(s_, col); }
  int i32(int col) const { return sqlite3_column_int(s_, col); }
  bool isNull(int col) const { return sqlite3_column_type(s_, col) == SQLITE_NULL; }
  std::string text(int col) const {
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
    return p ? std::string(p, sqlite3_column_bytes(s_, col)) : std::string();
  }

 private:
  void check(int rc) {
    if (rc != SQLITE_OK)
      throw std::runtime_error(std::string("sqlite bind: ") + sqlite3_errmsg(db_));
  }
  void bindOne(int i, std::int64_t v) { check(sqlite3_bind_int64(s_, i, v)); }
  void bindOne(int i, int v) { check(sqlite3_bind_int64(s_, i, v)); }
  void bindOne(int i, bool v) { check(sqlite3_bind_int64(s_, i, v ? 1 : 0)); }
  void bindOne(int i, const std::string& v) {
    check(sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
  }
  void bindOne(int i, const char* v) { bindOne(i, std::string(v)); }

  sqlite3_stmt* s_;
  sqlite3* db_;
};

struct SqliteError : std::runtime_error {
  SqliteError(int rc, const std::string& what) : std::runtime_error(what), code(rc) {}
  int code;
};

class Db {
 public:
  // The one writer; a reader; the checkpoint thread's connection, which only
  // reads but copies the log into the file, and so opens it for writing.
  enum class Role { kWriter, kReader, kCheckpoints };
  Db(const std::string& path, Role role, const StatementObserver& observer) : observer_(observer) {
    const bool writer = role == Role::kWriter;
    // Readers open the file read-only. The checkpoint's write-out of a page
    // write-protects it in every shared writable map of the file (a walk of
    // the page tables of each), and every thread's reader maps the whole
    // file: once the 128 write threads had read, that walk was half the
    // checkpoint's time at a million accounts. A read-only map is skipped.
    int flags = SQLITE_OPEN_NOMUTEX | (writer ? SQLITE_OPEN_CREATE : 0) |
                (role == Role::kReader ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    // Made by us with the owner's access only: SQLite would create it 0644,
    // and gives its -wal and -shm files the database file's mode.
    if (writer && path != ":memory:" && path.rfind("file:", 0) != 0) {
      int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      if (fd >= 0) ::close(fd);
    }
    // The writer's commits reach the log in a few large writes (walBufferVfs).
    const char* vfs = writer ? walBufferVfs() : nullptr;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, vfs) != SQLITE_OK) {
      std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw std::runtime_error("cannot open database " + path + ": " + msg);
    }
    sqlite3_busy_timeout(db_, 5000);
    try {
      exec("PRAGMA foreign_keys=ON");
      // Pages read through the map cost no system call and no copy; without it
      // each connection's small page cache turns a large file into reads.
      exec("PRAGMA mmap_size=68719476736");
      if (writer) {
        exec("PRAGMA journal_mode=WAL");
        // Coins, cards and results are promised to the client once we reply,
        // so every commit reaches the disk before the reply leaves.
        exec("PRAGMA synchronous=FULL");
        // Reads come through the map, so the writer's cache holds little more
        // than the pages its batches change, which at a million accounts are
        // a different page nearly every write. A large cache (it was 256 MB)
        // only kept them scattered over memory: its lookups missed the CPU's
        // caches and its growth cost a system call a page (3-7 us of the
        // writer's time a shirt save at 1M, none at 1k). 8 MB still holds
        // the largest batch's pages without spilling them.
        exec("PRAGMA cache_size=-8192");
        // Checkpoints run on their own thread (SqliteStorage::checkpointLoop);
        // the writer takes one only if that thread falls far behind.
        exec("PRAGMA wal_autocheckpoint=50000");
        // The checkpoint thread restarts the log from its start once it passes
        // kRestartLogFrames (SqliteStorage::restartLog); a log that outgrew
        // that in a rush is cut back to about that size when it restarts.
        exec("PRAGMA journal_size_limit=134217728");
      }
    } catch (...) {
      // A file that is not a database fails here; no destructor will close it.
      sqlite3_close(db_);
      throw;
    }
  }
  ~Db() {
    for (auto& [sql, s] : cache_) sqlite3_finalize(s);
    sqlite3_close(db_);
  }
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  void exec(const char* sql) {
    char* err = nullptr;
    if (int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err); rc != SQLITE_OK) {
      std::string msg = err ? err : "unknown";
      sqlite3_free(err);
      throw SqliteError(rc, std::string("sqlite: ") + msg);
    }
  }

  // The first column of every row, as text; outside the statement cache.
  std::vector<std::string> texts(const char* sql) {
    std::vector<std::string> out;
    char* err = nullptr;
    auto collect = [](void* to, int, char** values, char**) {
      static_cast<std::vector<std::string>*>(to)->emplace_back(values[0] ? values[0] : "");
      return 0;
    };
    if (int rc = sqlite3_exec(db_, sql, collect, &out, &err); rc != SQLITE_OK) {
      std::string msg = err ? err : "unknown";
      sqlite3_free(err);
      throw SqliteError(rc, std::string("sqlite: ") + msg);
    }
    return out;
  }

  template <class... Args>
  void run(const char* sql, const Args&... args) {
    auto st = prepareBound(sql, args...);
    st->step();
  }

  // Like query() but returned by pointer so bindings survive.
  template <class... Args>
  std::unique_ptr<Stmt> prepareBound(const char* sql, const Args&... args) {
    auto it = cache_.find(sql);
    sqlite3_stmt* s = nullptr;
    if (it == cache_.end()) {
      if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("sqlite prepare: ") + sqlite3_errmsg(db_));
      cache_.emplace(sql, s);
      if (observer_) observer_(sql);
    } else {
      s = it->second;
      // A text built for the call would be found by an address it no
      // longer owns: the sanitizer suite, built with assertions, catches it.
      assert(std::strcmp(sqlite3_sql(s), sql) == 0);
    }
    auto st = std::make_unique<Stmt>(s, db_);
    st->bindAll(1, args...);
    return st;
  }

  std::int64_t lastId() const { return sqlite3_last_insert_rowid(db_); }
  int changes() const { return sqlite3_changes(db_); }
  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
  const StatementObserver& observer_;
  // By the text's address: every statement is a literal or a constant built
  // once, and hashing and comparing the text itself on every use showed in
  // the squad read's profile. The same text at two addresses is only
  // prepared twice.
  std::unordered_map<const char*, sqlite3_stmt*> cache_;
};

constexpr const char* kSchemaV1 = R"SQL(
CREATE TABLE leagues(id INTEGER PRIMARY KEY);
CREATE TABLE clubs(
  id INTEGER PRIMARY KEY,
  player_id TEXT UNIQUE,                 -- NULL for a computer club
  league_id INTEGER NOT NULL REFERENCES leagues(id),
  name TEXT NOT NULL,
  design INTEGER NOT NULL, color1 INTEGER NOT NULL, color2 INTEGER NOT NULL,
  level INTEGER NOT NULL DEFAULT 1,
  exp INTEGER NOT NULL DEFAULT 0,
  coins INTEGER NOT NULL DEFAULT 0,
  engaged INTEGER NOT NULL DEFAULT 0,    -- has met a human: may no longer be replaced
  squad_version INTEGER NOT NULL DEFAULT 0,
  social_bonus_paid INTEGER NOT NULL DEFAULT 0,
  last_squad_save TEXT,                  -- fingerprint of the last applied squad upload
  last_result TEXT                       -- fingerprint of the last applied match result
);
CREATE INDEX clubs_league ON clubs(league_id);
CREATE INDEX clubs_free ON clubs(league_id, id) WHERE player_id IS NULL AND engaged = 0;
CREATE TABLE cards(
  id INTEGER PRIMARY KEY,
  club_id INTEGER NOT NULL REFERENCES clubs(id),
  level INTEGER NOT NULL, form INTEGER NOT NULL, name TEXT NOT NULL,
  pos INTEGER NOT NULL, weather INTEGER NOT NULL, price INTEGER NOT NULL,
  lineup INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX cards_club ON cards(club_id, id);
CREATE TABLE chest_purchases(
  club_id INTEGER PRIMARY KEY REFERENCES clubs(id),
  min_level INTEGER NOT NULL, max_level INTEGER NOT NULL, balance INTEGER NOT NULL,
  level INTEGER NOT NULL, form INTEGER NOT NULL, name TEXT NOT NULL,
  pos INTEGER NOT NULL, weather INTEGER NOT NULL, price INTEGER NOT NULL
);
CREATE TABLE social_links(
  social_id TEXT NOT NULL, player_id TEXT NOT NULL, noted_at INTEGER NOT NULL,
  PRIMARY KEY(social_id, player_id)
) WITHOUT ROWID;
CREATE TABLE matches(
  id INTEGER PRIMARY KEY,
  league_id INTEGER NOT NULL REFERENCES leagues(id),
  player_club INTEGER NOT NULL REFERENCES clubs(id),
  opponent_club INTEGER NOT NULL REFERENCES clubs(id),
  home_club INTEGER NOT NULL, away_club INTEGER NOT NULL,
  squad_version INTEGER NOT NULL,
  status INTEGER NOT NULL DEFAULT 0,     -- 0 open, 1 played, 2 abandoned
  home_goals INTEGER, away_goals INTEGER,
  created_at INTEGER NOT NULL, finished_at INTEGER
);
CREATE UNIQUE INDEX matches_one_open ON matches(player_club) WHERE status = 0;
CREATE INDEX matches_home ON matches(home_club, status, finished_at);
CREATE INDEX matches_away ON matches(away_club, status, finished_at);
CREATE INDEX matches_league ON matches(league_id, status);
CREATE TABLE match_cards(
  match_id INTEGER NOT NULL REFERENCES matches(id),
  side INTEGER NOT NULL, slot INTEGER NOT NULL,
  level INTEGER NOT NULL, form INTEGER NOT NULL, name TEXT NOT NULL,
  pos INTEGER NOT NULL, weather INTEGER NOT NULL,
  PRIMARY KEY(match_id, side, slot)
) WITHOUT ROWID;
)SQL";
// Cards, matches and clubs are as in the first schema; the second replaces
// the single remembered chest and the two "last request" columns of a club
// (left in place, no longer written) with a short log of applied writes.
constexpr const char* kSchemaV2 = R"SQL(
CREATE TABLE applied_writes(
  id INTEGER PRIMARY KEY,
  club_id INTEGER NOT NULL REFERENCES clubs(id),
  kind TEXT NOT NULL,
  request TEXT NOT NULL,
  state_before TEXT NOT NULL,
  state_after TEXT NOT NULL,
  reply TEXT NOT NULL,
  applied_at INTEGER NOT NULL
);
CREATE INDEX applied_writes_club ON applied_writes(club_id, id);
DROP TABLE chest_purchases;
)SQL";
// Deleting a club checks that no match names it; without these the check
// reads the whole matches table (the open-match index covers open ones only).
constexpr const char* kSchemaV3 = R"SQL(
CREATE INDEX matches_player ON matches(player_club);
CREATE INDEX matches_opponent ON matches(opponent_club);
)SQL";

// Each club keeps its league standing, counted as results are recorded. A
// database from before has its standings counted once from its matches.
constexpr const char* kSchemaV4 = R"SQL(
ALTER TABLE clubs ADD COLUMN played INTEGER NOT NULL DEFAULT 0;
ALTER TABLE clubs ADD COLUMN won INTEGER NOT NULL DEFAULT 0;
ALTER TABLE clubs ADD COLUMN drawn INTEGER NOT NULL DEFAULT 0;
ALTER TABLE clubs ADD COLUMN lost INTEGER NOT NULL DEFAULT 0;
ALTER TABLE clubs ADD COLUMN goals_for INTEGER NOT NULL DEFAULT 0;
ALTER TABLE clubs ADD COLUMN goals_against INTEGER NOT NULL DEFAULT 0;
UPDATE clubs SET
  won = (SELECT COUNT(*) FROM matches WHERE home_club = clubs.id AND status = 1 AND home_goals > away_goals)
      + (SELECT COUNT(*) FROM matches WHERE away_club = clubs.id AND status = 1 AND away_goals > home_goals),
  drawn = (SELECT COUNT(*) FROM matches WHERE home_club = clubs.id AND status = 1 AND home_goals = away_goals)
        + (SELECT COUNT(*) FROM matches WHERE away_club = clubs.id AND status = 1 AND away_goals = home_goals),
  lost = (SELECT COUNT(*) FROM matches WHERE home_club = clubs.id AND status = 1 AND home_goals < away_goals)
       + (SELECT COUNT(*) FROM matches WHERE away_club = clubs.id AND status = 1 AND away_goals < home_goals),
  goals_for = (SELECT COALESCE(SUM(home_goals), 0) FROM matches WHERE home_club = clubs.id AND status = 1)
            + (SELECT COALESCE(SUM(away_goals), 0) FROM matches WHERE away_club = clubs.id AND status = 1),
  goals_against = (SELECT COALESCE(SUM(away_goals), 0) FROM matches WHERE home_club = clubs.id AND status = 1)
                + (SELECT COALESCE(SUM(home_goals), 0) FROM matches WHERE away_club = clubs.id AND status = 1);
UPDATE clubs SET played = won + drawn + lost;
)SQL";

// A match keeps its cards only while it is open: once played or abandoned
// nothing reads them, and they were a quarter of the file.
constexpr const char* kSchemaV5 = R"SQL(
DELETE FROM match_cards WHERE match_id IN (SELECT id FROM matches WHERE status != 0);
)SQL";

// A club's cards are read together (a squad, a purchase's count, a club
// taking a computer club's place), so they are kept together: keyed by club,
// a squad is one seek and one or two pages, where the rowid table put each
// card a seek of its own away, on pages that at a million accounts are never
// the same twice. Ids stay as they were, and new ones are still the highest
// plus one.
constexpr const char* kSchemaV6 = R"SQL(
CREATE TABLE cards_by_club(
  club_id INTEGER NOT NULL REFERENCES clubs(id),
  id INTEGER NOT NULL,
  level INTEGER NOT NULL, form INTEGER NOT NULL, name TEXT NOT NULL,
  pos INTEGER NOT NULL, weather INTEGER NOT NULL, price INTEGER NOT NULL,
  lineup INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY(club_id, id)
) WITHOUT ROWID;
INSERT INTO cards_by_club(club_id, id, level, form, name, pos, weather, price, lineup)
  SELECT club_id, id, level, form, name, pos, weather, price, lineup FROM cards
  ORDER BY club_id, id;
DROP TABLE cards;
ALTER TABLE cards_by_club RENAME TO cards;
CREATE UNIQUE INDEX cards_id ON cards(id);
)SQL";

constexpr const char* kClubColumns =
    "id, player_id, league_id, name, design, color1, color2, level, exp, coins, engaged, "
    "squad_version, social_bonus_paid, played, won, drawn, lost, goals_for, goals_against";

ClubRecord readClub(const Stmt& s, int at = 0) {
  ClubRecord r;
  r.id = s.i64(at);
  r.playerId = s.text(at + 1);
  r.league = s.i64(at + 2);
  r.name = s.text(at + 3);
  r.shirt = {s.i32(at + 4), s.i32(at + 5), s.i32(at + 6)};
  r.level = s.i32(at + 7);
  r.exp = s.i64(at + 8);
  r.coins = s.i64(at + 9);
  r.engaged = s.i64(at + 10) != 0;
  r.squadVersion = s.i64(at + 11);
  r.bonusPaid = s.i64(at + 12) != 0;
  r.standing = {s.i32(at + 13), s.i32(at + 14), s.i32(at + 15),
                s.i32(at + 16), s.i32(at + 17), s.i32(at + 18)};
  return r;
}

constexpr const char* kMatchColumns =
    "id, league_id, player_club, opponent_club, home_club, away_club, squad_version, status, "
    "home_goals, away_goals, created_at, finished_at";

MatchRecord readMatch(const Stmt& s) {
  MatchRecord m;
  m.id = s.i64(0);
  m.league = s.i64(1);
  m.playerClub = s.i64(2);
  m.opponentClub = s.i64(3);
  m.homeClub = s.i64(4);
  m.awayClub = s.i64(5);
  m.squadVersion = s.i64(6);
  m.status = static_cast<MatchStatus>(s.i32(7));
  m.homeGoals = s.i32(8);
  m.awayGoals = s.i32(9);
  m.createdAt = s.i64(10);
  m.finishedAt = s.isNull(11) ? 0 : s.i64(11);
  return m;
}

std::string sql(std::string_view a, std::string_view b, std::string_view c = {}) {
  return std::string(a) + std::string(b) + std::string(c);
}

// Statements are cached by their text; these are built once.
const std::string kSelClubByPlayer =
    sql("SELECT ", kClubColumns, " FROM clubs WHERE player_id = ?");
const std::string kSelClubById = sql("SELECT ", kClubColumns, " FROM clubs WHERE id = ?");
const std::string kSelClubsInLeague =
    sql("SELECT ", kClubColumns, " FROM clubs WHERE league_id = ? ORDER BY id");
const std::string kSelFreeClub = sql("SELECT ", kClubColumns,
                                     // Left to itself SQLite reads every computer club
                                     // through the player_id index.
                                     " FROM clubs INDEXED BY clubs_free "
                                     "WHERE player_id IS NULL AND engaged = 0 "
                                     "ORDER BY league_id, id LIMIT 1");
const std::string kSelOpenMatch =
    sql("SELECT ", kMatchColumns, " FROM matches WHERE player_club = ? AND status = 0");
const std::string kSelPlayedInLeague =
    sql("SELECT ", kMatchColumns, " FROM matches WHERE league_id = ? AND status = 1 ORDER BY id");
const std::string kSelPlayedHome =
    sql("SELECT ", kMatchColumns,
        " FROM matches WHERE home_club = ? AND status = 1 ORDER BY finished_at DESC, id DESC "
        "LIMIT ?");
const std::string kSelPlayedAway =
    sql("SELECT ", kMatchColumns,
        " FROM matches WHERE away_club = ? AND status = 1 ORDER BY finished_at DESC, id DESC "
        "LIMIT ?");

// The cards a new club starts with; chests add to them.
constexpr std::size_t kNewSquad = 17;

// A card of `club` from the columns id, lineup, level, form, name, pos,
// weather, price from `at` on (the club is the one asked for: not read per row).
CardRecord readCard(const Stmt& s, int at, std::int64_t club) {
  CardRecord c;
  c.id = s.i64(at);
  c.club = club;
  c.lineup = s.i64(at + 1) != 0;
  c.face.level = s.i32(at + 2);
  c.face.form = s.i32(at + 3);
  c.face.name = s.text(at + 4);
  c.face.pos = s.i32(at + 5);
  c.face.weather = s.i32(at + 6);
  c.face.price = s.i64(at + 7);
  return c;
}

// Squads as last read, by player. Reads are most of the traffic and a squad
// changes only by writes of this process (one server per database file),
// which report every club whose cards they touched once their batch has
// committed. The memory is split in shards by player, each with its own lock
// and its own least-recently-used order, so no lock is taken by every read
// and a full memory forgets its oldest squads one at a time. Sized by the
// operator (rounded up to whole shards); 0 keeps nothing and costs a read
// nothing.
//
// A squad is kept from its second read on. When players far outnumber the
// memory and come in no order, nearly every read is a player's first in a
// long while, and keeping each squad (and the reply body made from it) only
// to drop it unread later cost a sixth of the read at 1M accounts (61
// against 51 us). Each shard remembers, one to a slot, the players whose
// squad it last declined; the lookup that misses notes them, under the lock
// it already holds.
class SquadCache {
 public:
  static constexpr std::size_t kShards = 64;
  static constexpr std::size_t kDeclinedPerShard = 2048;  // 1 MB in all

  explicit SquadCache(std::size_t squads) : perShard_((squads + kShards - 1) / kShards) {}

  std::uint64_t generation() const { return generation_.load(std::memory_order_acquire); }

  struct Lookup {
    Squad squad;  // the kept squad, or nullptr
    std::size_t hash = 0;
    bool keepNext = false;  // a miss by a player declined before: keep what is read
  };
  Lookup find(const std::string& playerId) {
    Lookup l;
    if (perShard_ == 0) return l;
    l.hash = std::hash<std::string>{}(playerId);
    Shard& s = shards_[l.hash % kShards];
    std::lock_guard lock(s.mutex);
    auto it = s.byPlayer.find(playerId);
    if (it != s.byPlayer.end()) {
      s.order.splice(s.order.begin(), s.order, it->second);
      l.squad = it->second->squad;
      return l;
    }
    // Two players sharing a hash only keep a squad a read early.
    std::size_t& declined = s.declined[l.hash / kShards % kDeclinedPerShard];
    l.keepNext = declined == l.hash;
    declined = l.hash;
    return l;
  }
  // Kept only if no write committed since the read began (`seen`): a squad
  // read from an older snapshot must never outlive the write that replaced it.
  void keep(const Lookup& l, std::uint64_t seen, const std::string& playerId, std::int64_t clubId,
            Squad squad) {
    if (!l.keepNext) return;
    Shard& s = shards_[l.hash % kShards];
    std::lock_guard lock(s.mutex);
    if (generation() != seen || s.byPlayer.count(playerId)) return;
    if (s.order.size() >= perShard_) {
      s.byPlayer.erase(s.order.back().playerId);
      s.byClub.erase(s.order.back().clubId);
      s.order.pop_back();
    }
    s.order.push_front({playerId, clubId, std::move(squad)});
    s.byPlayer.emplace(playerId, s.order.begin());
    s.byClub[clubId] = s.order.begin();
  }
  void forget(const std::set<std::int64_t>& clubs) {
    if (clubs.empty() || perShard_ == 0) return;
    for (Shard& s : shards_) {
      std::lock_guard lock(s.mutex);
      // Raised inside each shard's lock, so a keep() in that shard either
      // ran before the squads below are dropped or sees the new generation.
      generation_.fetch_add(1, std::memory_order_acq_rel);
      for (auto club : clubs) {
        auto it = s.byClub.find(club);
        if (it == s.byClub.end()) continue;
        s.byPlayer.erase(it->second->playerId);
        s.order.erase(it->second);
        s.byClub.erase(it);
      }
    }
  }

 private:
  struct Entry {
    std::string playerId;
    std::int64_t clubId;
    Squad squad;
  };
  struct Shard {
    std::mutex mutex;
    std::list<Entry> order;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> byPlayer;
    std::unordered_map<std::int64_t, std::list<Entry>::iterator> byClub;
    std::array<std::size_t, kDeclinedPerShard> declined{};
  };

  const std::size_t perShard_;
  std::array<Shard, kShards> shards_;
  std::atomic<std::uint64_t> generation_{0};
};

// The reads, over one connection; the transaction opens with the first
// statement, so a read served from the cache costs no SQL at all.
class Reads : public virtual StoreReader {
 public:
  Reads(Db& db, SquadCache& cache, bool inWriter) : db_(db), cache_(cache), inWriter_(inWriter) {}
  ~Reads() override {
    if (begun_) {
      try {
        db_.run("COMMIT");
      } catch (...) {
      }
    }
  }

  std::optional<ClubRecord> clubByPlayer(const std::string& playerId) override {
    auto s = q(kSelClubByPlayer.c_str(), playerId);
    if (!s->step()) return std::nullopt;
    return readClub(*s);
  }
  std::optional<ClubRecord> clubById(std::int64_t id) override {
    auto s = q(kSelClubById.c_str(), id);
    if (!s->step()) return std::nullopt;
    return readClub(*s);
  }
  std::vector<ClubRecord> clubsInLeague(std::int64_t league) override {
    auto s = q(kSelClubsInLeague.c_str(), league);
    std::vector<ClubRecord> out;
    while (s->step()) out.push_back(readClub(*s));
    return out;
  }
  std::optional<ClubRecord> oldestFreeComputerClub() override {
    auto s = q(kSelFreeClub.c_str());
    if (!s->step()) return std::nullopt;
    return readClub(*s);
  }

  std::vector<CardRecord> cards(std::int64_t clubId) override {
    auto s =
        q("SELECT id, lineup, level, form, name, pos, weather, price FROM cards "
          "WHERE club_id = ? ORDER BY id",
          clubId);
    std::vector<CardRecord> out;
    out.reserve(kNewSquad);
    while (s->step()) out.push_back(readCard(*s, 0, clubId));
    return out;
  }

  Squad cardsOfPlayer(const std::string& playerId) override {
    if (inWriter_) {
      auto club = clubByPlayer(playerId);
      if (!club) return nullptr;
      return std::make_shared<const std::vector<CardRecord>>(cards(club->id));
    }
    std::uint64_t seen = cache_.generation();
    auto found = cache_.find(playerId);
    if (found.squad) return found.squad;
    auto s =
        q("SELECT k.id, c.id, c.lineup, c.level, c.form, c.name, c.pos, c.weather, c.price "
          "FROM clubs k LEFT JOIN cards c ON c.club_id = k.id WHERE k.player_id = ? "
          "ORDER BY c.id",
          playerId);
    if (!s->step()) return nullptr;
    // The club's id is on every row, a card on each unless it has none.
    std::int64_t clubId = s->i64(0);
    std::vector<CardRecord> out;
    out.reserve(kNewSquad);
    if (!s->isNull(1)) {
      do out.push_back(readCard(*s, 1, clubId));
      while (s->step());
    }
    auto squad = std::make_shared<const std::vector<CardRecord>>(std::move(out));
    cache_.keep(found, seen, playerId, clubId, squad);
    return squad;
  }

  bool socialLinkNoted(const std::string& socialId) override {
    return q("SELECT 1 FROM social_links WHERE social_id = ? LIMIT 1", socialId)->step();
  }

  std::optional<MatchRecord> openMatch(std::int64_t playerClub) override {
    auto s = q(kSelOpenMatch.c_str(), playerClub);
    if (!s->step()) return std::nullopt;
    return readMatch(*s);
  }
  std::optional<std::vector<CardFace>> matchCards(std::int64_t matchId) override {
    auto s =
        q("SELECT level, form, name, pos, weather FROM match_cards WHERE match_id = ? "
          "ORDER BY side, slot",
          matchId);
    std::vector<CardFace> out;
    while (s->step()) {
      CardFace c;
      c.level = s->i32(0);
      c.form = s->i32(1);
      c.name = s->text(2);
      c.pos = s->i32(3);
      c.weather = s->i32(4);
      out.push_back(std::move(c));
    }
    if (out.empty()) return std::nullopt;
    return out;
  }
  std::vector<MatchRecord> playedMatchesInLeague(std::int64_t league) override {
    auto s = q(kSelPlayedInLeague.c_str(), league);
    std::vector<MatchRecord> out;
    while (s->step()) out.push_back(readMatch(*s));
    return out;
  }
  std::vector<MatchRecord> playedMatchesOf(std::int64_t clubId, bool home, int limit) override {
    auto s = q(home ? kSelPlayedHome.c_str() : kSelPlayedAway.c_str(), clubId, limit);
    std::vector<MatchRecord> out;
    while (s->step()) out.push_back(readMatch(*s));
    return out;
  }

  std::vector<WriteRecord> writes(std::int64_t clubId) override {
    auto s =
        q("SELECT id, club_id, kind, request, state_before, state_after, reply, applied_at "
          "FROM applied_writes WHERE club_id = ? ORDER BY id",
          clubId);
    std::vector<WriteRecord> out;
    while (s->step()) {
      WriteRecord w;
      w.id = s->i64(0);
      w.club = s->i64(1);
      w.kind = s->text(2);
      w.request = s->text(3);
      w.before = s->text(4);
      w.after = s->text(5);
      w.reply = s->text(6);
      w.appliedAt = s->i64(7);
      out.push_back(std::move(w));
    }
    return out;
  }

 protected:
  template <class... Args>
  std::unique_ptr<Stmt> q(const char* text, const Args&... args) {
    if (!inWriter_ && !begun_) {
      // Prepared once like any statement: parsing BEGIN and COMMIT anew on
      // every read showed in the profile of the squad read.
      db_.run("BEGIN");
      begun_ = true;
    }
    return db_.prepareBound(text, args...);
  }

  Db& db_;
  SquadCache& cache_;
  bool inWriter_;
  bool begun_ = false;
};

// The writes, inside the writer's batch transaction; remembers every club
// whose cards it touched so that the cache can forget them after the commit.
class Writes final : public Reads, public StoreWriter {
 public:
  // `nextCardId` is the batch's: 0 until its first card is made. A job rolled
  // back leaves a gap in the ids, never a repeat.
  Writes(Db& db, SquadCache& cache, std::set<std::int64_t>& touched, std::int64_t& nextCardId)
      : Reads(db, cache, true), touched_(touched), nextCardId_(nextCardId) {}

  std::int64_t insertLeague() override {
    db_.run("INSERT INTO leagues DEFAULT VALUES");
    return db_.lastId();
  }
  std::int64_t insertClub(const ClubRecord& c) override {
    if (c.playerId.empty()) {
      db_.run(
          "INSERT INTO clubs(player_id, league_id, name, design, color1, color2, level, exp, "
          "coins, engaged, squad_version, social_bonus_paid, played, won, drawn, lost, "
          "goals_for, goals_against) VALUES(NULL,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
          c.league, c.name, c.shirt.design, c.shirt.color1, c.shirt.color2, c.level, c.exp, c.coins,
          c.engaged, c.squadVersion, c.bonusPaid, c.standing.played, c.standing.won,
          c.standing.drawn, c.standing.lost, c.standing.goalsFor, c.standing.goalsAgainst);
    } else {
      db_.run(
          "INSERT INTO clubs(player_id, league_id, name, design, color1, color2, level, exp, "
          "coins, engaged, squad_version, social_bonus_paid, played, won, drawn, lost, "
          "goals_for, goals_against) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
          c.playerId, c.league, c.name, c.shirt.design, c.shirt.color1, c.shirt.color2, c.level,
          c.exp, c.coins, c.engaged, c.squadVersion, c.bonusPaid, c.standing.played, c.standing.won,
          c.standing.drawn, c.standing.lost, c.standing.goalsFor, c.standing.goalsAgainst);
    }
    return db_.lastId();
  }
  void updateClub(const ClubRecord& c) override {
    db_.run(
        "UPDATE clubs SET name = ?, design = ?, color1 = ?, color2 = ?, "
        "level = ?, exp = ?, coins = ?, squad_version = ?, "
        "social_bonus_paid = ?, played = ?, won = ?, drawn = ?, lost = ?, goals_for = ?, "
        "goals_against = ? WHERE id = ?",
        c.name, c.shirt.design, c.shirt.color1, c.shirt.color2, c.level, c.exp, c.coins,
        c.squadVersion, c.bonusPaid, c.standing.played, c.standing.won, c.standing.drawn,
        c.standing.lost, c.standing.goalsFor, c.standing.goalsAgainst, c.id);
    if (db_.changes() != 1) throw std::runtime_error("club to update does not exist");
    // SQLite rewrites a row's entry in every index on a column the statement
    // sets, changed or not: set with the others, the league and the engaged
    // mark put a page of the league index into every write's commit.
    db_.run(
        "UPDATE clubs SET league_id = ?, engaged = ? WHERE id = ? "
        "AND (league_id != ? OR engaged != ?)",
        c.league, c.engaged, c.id, c.league, c.engaged);
  }
  void deleteClub(std::int64_t id) override {
    db_.run("DELETE FROM cards WHERE club_id = ?", id);
    db_.run("DELETE FROM applied_writes WHERE club_id = ?", id);
    db_.run("DELETE FROM clubs WHERE id = ?", id);
    touched_.insert(id);
  }

  std::int64_t insertCard(std::int64_t clubId, const CardFace& f, bool lineup) override {
    // Counted here rather than asked of the table on each insert: a sign-up
    // makes up to 170 cards, and an id read back by every insert (a subquery
    // and RETURNING) cost half of a sign-up's time.
    if (nextCardId_ == 0) {
      auto s = db_.prepareBound("SELECT IFNULL(MAX(id), 0) + 1 FROM cards");
      s->step();
      nextCardId_ = s->i64(0);
    }
    std::int64_t id = nextCardId_;
    db_.run(
        "INSERT INTO cards(club_id, id, level, form, name, pos, weather, price, lineup) "
        "VALUES(?,?,?,?,?,?,?,?,?)",
        clubId, id, f.level, f.form, f.name, f.pos, f.weather, f.price, lineup);
    ++nextCardId_;
    touched_.insert(clubId);
    return id;
  }
  void setLineup(std::int64_t cardId, bool lineup) override {
    std::int64_t club = clubOfCard(cardId);
    touched_.insert(club);
    db_.run("UPDATE cards SET lineup = ? WHERE club_id = ? AND id = ?", lineup, club, cardId);
  }
  void deleteCard(std::int64_t cardId) override {
    std::int64_t club = clubOfCard(cardId);
    touched_.insert(club);
    db_.run("DELETE FROM cards WHERE club_id = ? AND id = ?", club, cardId);
  }

  void noteSocialLink(const std::string& socialId, const std::string& playerId,
                      std::int64_t at) override {
    db_.run("INSERT OR IGNORE INTO social_links(social_id, player_id, noted_at) VALUES(?, ?, ?)",
            socialId, playerId, at);
  }

  std::int64_t insertMatch(const MatchRecord& m, const std::vector<CardFace>& cards) override {
    db_.run(
        "INSERT INTO matches(league_id, player_club, opponent_club, home_club, away_club, "
        "squad_version, status, home_goals, away_goals, created_at, finished_at) "
        "VALUES(?,?,?,?,?,?,?,?,?,?,?)",
        m.league, m.playerClub, m.opponentClub, m.homeClub, m.awayClub, m.squadVersion,
        static_cast<int>(m.status), m.homeGoals, m.awayGoals, m.createdAt, m.finishedAt);
    std::int64_t id = db_.lastId();
    for (std::size_t i = 0; i < cards.size(); ++i) {
      const CardFace& c = cards[i];
      db_.run(
          "INSERT INTO match_cards(match_id, side, slot, level, form, name, pos, weather) "
          "VALUES(?,?,?,?,?,?,?,?)",
          id, static_cast<int>(i / 11), static_cast<int>(i % 11) + 1, c.level, c.form, c.name,
          c.pos, c.weather);
    }
    return id;
  }
  void updateMatch(const MatchRecord& m) override {
    db_.run(
        "UPDATE matches SET status = ?, home_goals = ?, away_goals = ?, finished_at = ? "
        "WHERE id = ?",
        static_cast<int>(m.status), m.homeGoals, m.awayGoals, m.finishedAt, m.id);
    if (m.status != MatchStatus::kOpen) db_.run("DELETE FROM match_cards WHERE match_id = ?", m.id);
  }

  std::int64_t recordWrite(const WriteRecord& w) override {
    db_.run(
        "INSERT INTO applied_writes(club_id, kind, request, state_before, state_after, "
        "reply, applied_at) VALUES(?,?,?,?,?,?,?)",
        w.club, w.kind, w.request, w.before, w.after, w.reply, w.appliedAt);
    return db_.lastId();
  }
  void forgetWrites(std::int64_t clubId, std::int64_t before) override {
    db_.run("DELETE FROM applied_writes WHERE club_id = ? AND applied_at < ?", clubId, before);
  }

 private:
  std::int64_t clubOfCard(std::int64_t cardId) {
    auto s = db_.prepareBound("SELECT club_id FROM cards WHERE id = ?", cardId);
    return s->step() ? s->i64(0) : 0;
  }
  std::set<std::int64_t>& touched_;
  std::int64_t& nextCardId_;
};

// A write job runs inside the writer's batch transaction; its caller hears
// of it only after the batch has committed.
struct Job {
  const std::function<void(StoreWriter&)>* work = nullptr;
  bool bulk = false;
  std::promise<void> done;
};

// Named so that the writer's and the checkpoints' CPU can be told apart
// (top -H, /proc/PID/task/*/comm).
void nameThread(const char* name) {
#ifdef __linux__
  pthread_setname_np(pthread_self(), name);
#endif
}

std::uint64_t nextStorageId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

// Opens the database for writing after a quick check of its pages. A
// damaged file is refused before anything reads or writes it: served, it
// answers reads with errors while writes keep landing beside the damage.
std::unique_ptr<Db> openChecked(const std::string& path, const StatementObserver& observer) {
  std::vector<std::string> problems;
  std::unique_ptr<Db> db;
  try {
    db = std::make_unique<Db>(path, Db::Role::kWriter, observer);
    problems = db->texts("PRAGMA quick_check(3)");
    if (problems.size() == 1 && problems[0] == "ok") return db;
  } catch (const SqliteError& e) {
    int primary = e.code & 0xff;
    if (primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB) throw;
    problems = {e.what()};
  }
  std::string found;
  for (const auto& p : problems) found += (found.empty() ? "" : "; ") + p;
  throw std::runtime_error(
      "the database " + path + " failed its check (" + found +
      "), so the server will not start on it. Stop every program using it, keep the damaged "
      "file and its -wal aside, and restore the latest backup (made with sqlite3 " +
      path + " \".backup FILE\"): copy FILE to " + path + " and remove " + path + "-wal and " +
      path + "-shm. Without a backup, sqlite3 " + path +
      " .recover | sqlite3 NEW.db saves what it can.");
}

class SqliteStorage final : public Storage {
 public:
  SqliteStorage(const std::string& path, StatementObserver observer, std::size_t squadMemory)
      : path_(path),
        observer_(std::move(observer)),
        writerDb_(openChecked(path, observer_)),
        cache_(squadMemory) {
    migrate();
    writer_ = std::thread([this] {
      nameThread("sqlite-writer");
      writerLoop();
    });
    checkpointer_ = std::thread([this] {
      nameThread("sqlite-ckpt");
      checkpointLoop();
    });
  }

  ~SqliteStorage() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    checkpointWake_.notify_all();
    writer_.join();
    checkpointer_.join();
  }

  void read(const std::function<void(StoreReader&)>& work) override {
    Reads r(readerDb(), cache_, false);
    work(r);
  }

  bool schemaCurrent() override {
    try {
      auto s = readerDb().prepareBound("PRAGMA user_version");
      return s->step() && s->i32(0) == kSqliteSchemaVersion;
    } catch (const std::exception&) {
      return false;
    }
  }

  void write(const std::function<void(StoreWriter&)>& work) override {
    write(work, WriteSize::kShort);
  }
  void write(const std::function<void(StoreWriter&)>& work, WriteSize size) override {
    Job job;
    job.work = &work;
    job.bulk = size == WriteSize::kBulk;
    auto future = job.done.get_future();
    {
      std::lock_guard lock(mutex_);
      if (stopping_) throw std::runtime_error("storage is shutting down");
      (job.bulk ? bulk_ : short_).push_back(&job);
    }
    wake_.notify_one();
    future.get();
  }

 private:
  // Each thread keeps its own read connection (WAL lets readers run beside
  // the writer), so a read takes no lock of ours. The server's threads end
  // when it stops, which closes these connections before the storage goes.
  Db& readerDb() {
    thread_local std::vector<std::pair<std::uint64_t, std::unique_ptr<Db>>> mine;
    for (auto& [id, db] : mine)
      if (id == id_) return *db;
    if (mine.size() >= 4) mine.erase(mine.begin());  // a thread that outlived its storage
    mine.emplace_back(id_, std::make_unique<Db>(path_, Db::Role::kReader, observer_));
    return *mine.back().second;
  }

  void migrate() {
    Db& db = *writerDb_;
    db.exec("BEGIN IMMEDIATE");
    try {
      auto s = db.prepareBound("PRAGMA user_version");
      s->step();
      int version = s->i32(0);
      s.reset();
      if (version > kSqliteSchemaVersion)
        throw std::runtime_error("database schema " + std::to_string(version) +
                                 " is newer than this server understands");
      if (version < 1) db.exec(kSchemaV1);
      if (version < 2) db.exec(kSchemaV2);
      if (version < 3) db.exec(kSchemaV3);
      if (version < 4) db.exec(kSchemaV4);
      if (version < 5) db.exec(kSchemaV5);
      if (version < 6) db.exec(kSchemaV6);
      if (version < kSqliteSchemaVersion)
        db.exec(("PRAGMA user_version = " + std::to_string(kSqliteSchemaVersion)).c_str());
      db.exec("COMMIT");
    } catch (...) {
      db.exec("ROLLBACK");
      throw;
    }
  }

  // One writer thread commits the queued jobs in batches: one fsync covers
  // every job of the batch, and each job runs in its own savepoint so a
  // failing job leaves the others intact. Short jobs go first. Bulk jobs
  // fill the rest of a batch, but once a batch holding short jobs has spent
  // kBulkShare on bulk ones it commits, so a short write waits behind at
  // most that much bulk work (plus the one bulk job running) however many
  // are queued. Short writers come back as soon as they are answered and so
  // join nearly every batch: the share is what each of them waits, and is
  // kept small. Each batch takes at least one bulk job, so they are never
  // starved.
  static constexpr std::size_t kMaxBatch = 128;
  // Measured with 8 players buying beside bursts of 100 sign-ups (1M
  // accounts): 2 ms doubled the purchases' median and p99 during a burst,
  // 1 ms keeps them within a third of the others' at half the sign-ups a
  // second within the burst (770 against 1 580).
  static constexpr auto kBulkShare = std::chrono::milliseconds(1);
  // 32 MB of 4 KB pages.
  static constexpr int kRestartLogFrames = 8000;
  static constexpr int kHeldFrames = 200;

  struct Batch {
    std::vector<Job*> jobs;
    bool hasShort = false;
    bool hasBulk = false;
    std::chrono::steady_clock::time_point bulkBegan;
  };

  // The batch's next job, or nullptr when the batch should commit.
  Job* nextJob(Batch& b) {
    std::lock_guard lock(mutex_);
    if (b.jobs.size() >= kMaxBatch) return nullptr;
    Job* job = nullptr;
    if (!short_.empty()) {
      job = short_.front();
      short_.pop_front();
      b.hasShort = true;
    } else if (!bulk_.empty()) {
      auto now = std::chrono::steady_clock::now();
      if (b.hasBulk && b.hasShort && now - b.bulkBegan >= kBulkShare) return nullptr;
      job = bulk_.front();
      bulk_.pop_front();
      if (!b.hasBulk) b.bulkBegan = now;
      b.hasBulk = true;
    }
    if (job) b.jobs.push_back(job);
    return job;
  }

  void writerLoop() {
    Db& db = *writerDb_;
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] {
          return stopping_ || (!holdWriter_ && (!short_.empty() || !bulk_.empty()));
        });
        if (short_.empty() && bulk_.empty()) return;
        writing_ = true;
      }
      Batch batch;
      std::vector<std::exception_ptr> errors;
      std::set<std::int64_t> touched;
      std::int64_t nextCardId = 0;
      auto began = std::chrono::steady_clock::now();
      try {
        db.run("BEGIN IMMEDIATE");
        while (Job* job = nextJob(batch)) {
          errors.emplace_back();
          db.run("SAVEPOINT job");
          try {
            Writes w(db, cache_, touched, nextCardId);
            (*job->work)(w);
            db.run("RELEASE job");
          } catch (...) {
            errors.back() = std::current_exception();
            db.run("ROLLBACK TO job");
            db.run("RELEASE job");
          }
        }
        db.run("COMMIT");
        if (auto* ev = events_.load())
          ev->committed(
              batch.jobs.size(),
              std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
      } catch (...) {
        if (auto* ev = events_.load()) ev->failed();
        auto e = std::current_exception();
        try {
          db.exec("ROLLBACK");
        } catch (...) {
        }
        // A batch that could not even begin fails the first queued job, so
        // the writer does not spin on a database that refuses it.
        if (batch.jobs.empty()) nextJob(batch);
        errors.assign(batch.jobs.size(), e);
      }
      // After the commit and before anyone hears of it.
      cache_.forget(touched);
      {
        std::lock_guard lock(mutex_);
        committed_ = true;
        writing_ = false;
      }
      checkpointWake_.notify_one();
      for (std::size_t i = 0; i < batch.jobs.size(); ++i) {
        if (errors[i])
          batch.jobs[i]->done.set_exception(errors[i]);
        else
          batch.jobs[i]->done.set_value();
      }
    }
  }

  // Copies committed pages from the log into the database file beside the
  // writer, so that no commit waits for a checkpoint's writes and flush. A
  // passive checkpoint never blocks readers or the writer.
  void checkpointLoop() {
    Db db(path_, Db::Role::kCheckpoints, observer_);
    // Readers still on an older snapshot hold a restart back for moments
    // only; SQLite's own wait sleeps a millisecond and more per try.
    sqlite3_busy_handler(
        db.handle(),
        [](void*, int tries) {
          std::this_thread::sleep_for(std::chrono::microseconds(50));
          return tries < 100 ? 1 : 0;
        },
        nullptr);
    // The log is opened with the first read; until then a checkpoint does nothing.
    db.exec("SELECT 1 FROM sqlite_master LIMIT 1");
    // A passive checkpoint flushes the file only when it reaches the end of
    // the log, which under steady reads and writes is rare: the pages it
    // copied meanwhile pile up in the page cache, and the flush that finally
    // comes carries hundreds of megabytes and stalls every commit's flush of
    // the log behind it for up to a second. Each pass starts the writing of
    // what it copied, so no flush is large. (Pages of committed transactions
    // only: the log keeps them until a flushed checkpoint, so writing them
    // early changes nothing a crash could see.)
    int file = path_.rfind("file:", 0) == 0 || path_ == ":memory:"
                   ? -1
                   : ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    struct Closer {
      int fd;
      ~Closer() {
        if (fd >= 0) ::close(fd);
      }
    } closer{file};
    int restartAt = kRestartLogFrames, seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      checkpointWake_.wait(lock, [this] { return stopping_ || committed_; });
      if (stopping_) return;
      committed_ = false;
      lock.unlock();
      Pass p = copyPass(db, file, false);
      // A reader that keeps the log (a backup, say) makes the restart fail:
      // tried again only once the log has grown by as much again, so that
      // the writer is not held on every pass meanwhile.
      if (p.frames < seen) restartAt = kRestartLogFrames;  // it started over meanwhile
      seen = p.frames;
      if (p.frames >= restartAt)
        restartAt = restartLog(db, file) ? kRestartLogFrames : p.frames + kRestartLogFrames;
      lock.lock();
      // One checkpoint covers every commit of the pause.
      checkpointWake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopping_; });
    }
  }

  // One passive pass: the frames in the log and the frames copied, both 0
  // if the pass failed (tried again after the next commit). `settle` waits
  // until what it copied is on the disk.
  struct Pass {
    int frames = 0, copied = 0;
  };
  static Pass copyPass(Db& db, int file, bool settle) {
    Pass p;
    int rc = sqlite3_wal_checkpoint_v2(db.handle(), "main", SQLITE_CHECKPOINT_PASSIVE, &p.frames,
                                       &p.copied);
#ifdef __linux__
    if (file >= 0)
      ::sync_file_range(
          file, 0, 0,
          settle ? SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER
                 : SYNC_FILE_RANGE_WRITE);
#endif
    return rc == SQLITE_OK ? p : Pass{};
  }

  // Under steady writes the log never empties: the writer starts again
  // after its own last commit before a checkpoint catches up, so the log
  // grows by every page ever written (hundreds of MB in seconds) and every
  // commit's flush extends the file, which costs the file system a journal
  // commit of its own and waits behind everyone else's. Once it passes
  // kRestartLogFrames the writer is held between two batches while the
  // rest is copied, and the next commit writes the log from its start over
  // blocks it already holds. The holding covers only what the last passes
  // did not copy and flush, a few milliseconds of commits.
  bool restartLog(Db& db, int file) {
    // Passes until one finds little new to copy, so that what is left for
    // the held pass is small.
    Pass last = copyPass(db, file, true);
    for (int i = 0; i < 4; ++i) {
      Pass p = copyPass(db, file, true);
      bool small = p.frames - last.copied < kHeldFrames;
      last = p;
      if (small) break;
    }
    std::unique_lock lock(mutex_);
    holdWriter_ = true;
    checkpointWake_.wait(lock, [this] { return stopping_ || !writing_; });
    lock.unlock();
    // Busy if readers stayed on the log.
    int rc =
        sqlite3_wal_checkpoint_v2(db.handle(), "main", SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    lock.lock();
    holdWriter_ = false;
    lock.unlock();
    wake_.notify_one();
    return rc == SQLITE_OK;
  }

  std::string path_;
  StatementObserver observer_;
  std::unique_ptr<Db> writerDb_;
  const std::uint64_t id_ = nextStorageId();
  SquadCache cache_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job*> short_;
  std::deque<Job*> bulk_;
  bool stopping_ = false;
  bool committed_ = false;   // since the last checkpoint began
  bool writing_ = false;     // a batch is open
  bool holdWriter_ = false;  // no batch may begin: the log is restarting
  std::condition_variable checkpointWake_;
  std::thread writer_;
  std::thread checkpointer_;
};

}  // namespace

std::unique_ptr<Storage> openSqliteStorage(const std::string& path, StatementObserver observer,
                                           std::size_t squadMemory) {
  // SQLite's memory statistics take a process-wide lock on every allocation;
  // nothing here reads them. This only works before SQLite's first use in the
  // process and is harmlessly refused afterwards.
  static std::once_flag configured;
  std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
  return std::make_unique<SqliteStorage>(path, std::move(observer), squadMemory);
}

}  // namespace server
