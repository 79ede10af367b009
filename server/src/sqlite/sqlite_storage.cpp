#include "cartas/server/sqlite_storage.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <unordered_map>

namespace server {
namespace {

std::int64_t nowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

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
    if (rc != SQLITE_OK) throw std::runtime_error(std::string("sqlite bind: ") + sqlite3_errmsg(db_));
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

class Db {
 public:
  explicit Db(const std::string& path, bool writer) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (writer ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw std::runtime_error("cannot open database " + path + ": " + msg);
    }
    sqlite3_busy_timeout(db_, 5000);
    exec("PRAGMA foreign_keys=ON");
    if (writer) {
      exec("PRAGMA journal_mode=WAL");
      // Coins, cards and results are promised to the client once we reply,
      // so every commit reaches the disk before the reply leaves.
      exec("PRAGMA synchronous=FULL");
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
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
      std::string msg = err ? err : "unknown";
      sqlite3_free(err);
      throw std::runtime_error(std::string("sqlite: ") + msg);
    }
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
    } else {
      s = it->second;
    }
    auto st = std::make_unique<Stmt>(s, db_);
    st->bindAll(1, args...);
    return st;
  }

  std::int64_t lastId() const { return sqlite3_last_insert_rowid(db_); }
  int changes() const { return sqlite3_changes(db_); }

 private:
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string_view, sqlite3_stmt*> cache_;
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

struct ClubRow {
  std::int64_t id = 0;
  std::int64_t league = 0;
  ClubView view;
  std::int64_t squadVersion = 0;
  bool bonusPaid = false;
  std::string lastSquadSave;
};

constexpr const char* kClubByPlayer =
    "SELECT id, league_id, name, design, color1, color2, level, exp, coins, squad_version, "
    "social_bonus_paid, last_squad_save FROM clubs WHERE player_id = ?";
constexpr const char* kClubById =
    "SELECT id, league_id, name, design, color1, color2, level, exp, coins, squad_version, "
    "social_bonus_paid, last_squad_save FROM clubs WHERE id = ?";

ClubRow readClub(const Stmt& s) {
  ClubRow r;
  r.id = s.i64(0);
  r.league = s.i64(1);
  r.view.name = s.text(2);
  r.view.shirt = {s.i32(3), s.i32(4), s.i32(5)};
  r.view.level = s.i32(6);
  r.view.exp = s.i64(7);
  r.view.coins = s.i64(8);
  r.squadVersion = s.i64(9);
  r.bonusPaid = s.i64(10) != 0;
  r.lastSquadSave = s.text(11);
  return r;
}

std::optional<ClubRow> clubByPlayer(Db& db, const std::string& pid) {
  auto s = db.prepareBound(kClubByPlayer, pid);
  if (!s->step()) return std::nullopt;
  return readClub(*s);
}

ClubRow clubById(Db& db, std::int64_t id) {
  auto s = db.prepareBound(kClubById, id);
  if (!s->step()) throw std::runtime_error("club vanished");
  return readClub(*s);
}

bool hasUnpaidLink(Db& db, const std::string& pid) {
  auto s = db.prepareBound("SELECT 1 FROM social_links WHERE social_id = ? LIMIT 1", pid);
  return s->step();
}

// A write job runs inside the writer's batch transaction; its result is
// handed out only after the batch has committed.
struct Job {
  virtual ~Job() = default;
  std::string squadOwner;  // the player whose squad this job may change, if any
  virtual void run(Db& db) = 0;
  virtual void finish(std::exception_ptr error) = 0;
};

template <class R, class F>
struct JobImpl : Job {
  explicit JobImpl(F f) : fn(std::move(f)) {}
  void run(Db& db) override { result = fn(db); }
  void finish(std::exception_ptr error) override {
    if (error) promise.set_exception(error);
    else promise.set_value(std::move(*result));
  }
  F fn;
  std::optional<R> result;
  std::promise<R> promise;
};

std::uint64_t nextStorageId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

class SqliteStorage final : public Storage {
 public:
  SqliteStorage(const std::string& path, std::shared_ptr<Rules> rules)
      : path_(path), rules_(std::move(rules)), writerDb_(std::make_unique<Db>(path, true)) {
    migrate();
    writer_ = std::thread([this] { writerLoop(); });
  }

  ~SqliteStorage() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    writer_.join();
  }

  ClubView identity(const std::string& pid) override {
    {
      Reader r(*this);
      if (auto club = clubByPlayer(r.db(), pid)) {
        if (club->bonusPaid || !hasUnpaidLink(r.db(), pid)) return club->view;
      }
    }
    return write<ClubView>([this, pid](Db& db) {
      auto club = clubByPlayer(db, pid);
      std::int64_t id = club ? club->id : createHumanClub(db, pid);
      ClubRow row = clubById(db, id);
      if (!row.bonusPaid && hasUnpaidLink(db, pid)) {
        db.run("UPDATE clubs SET coins = coins + ?, social_bonus_paid = 1 WHERE id = ?",
               kSocialBonus, id);
        row = clubById(db, id);
      }
      return row.view;
    });
  }

  void noteSocialLink(const std::string& pid, const std::string& socialId) override {
    write<bool>([pid, socialId](Db& db) {
      db.run("INSERT OR IGNORE INTO social_links(social_id, player_id, noted_at) VALUES(?, ?, ?)",
             socialId, pid, nowMillis());
      return true;
    });
  }

  MatchOutcome createMatch(const std::string& pid) override {
    return write<MatchOutcome>([this, pid](Db& db) { return createMatchIn(db, pid); });
  }

  std::optional<std::vector<CardFace>> matchCards(std::int64_t matchId) override {
    Reader r(*this);
    auto s = r.db().prepareBound(
        "SELECT level, form, name, pos, weather FROM match_cards WHERE match_id = ? "
        "ORDER BY side, slot",
        matchId);
    std::vector<CardFace> cards;
    while (s->step()) {
      CardFace c;
      c.level = s->i32(0);
      c.form = s->i32(1);
      c.name = s->text(2);
      c.pos = s->i32(3);
      c.weather = s->i32(4);
      cards.push_back(std::move(c));
    }
    if (cards.size() != 22) return std::nullopt;
    return cards;
  }

  Outcome finishMatch(const std::string& pid, const MatchResult& res) override {
    // The open match closes once; a copy that arrives after it closed finds
    // no open match and is only acknowledged. A copy that arrives so late
    // that the next match is already open is recognised by its values: two
    // real results never carry the same experience, level and coins, since
    // every match adds at least a few coins and experience (or a level).
    std::string fp = std::to_string(res.goalsFor) + ":" + std::to_string(res.goalsAgainst) + ":" +
                     std::to_string(res.exp) + ":" + std::to_string(res.resultCode) + ":" +
                     std::to_string(res.level) + ":" + std::to_string(res.coins) + ":" +
                     std::to_string(res.levelUp);
    return write<Outcome>([pid, res, fp](Db& db) {
      auto club = clubByPlayer(db, pid);
      if (!club) return Outcome::kNoPlayer;
      {
        auto last = db.prepareBound("SELECT last_result FROM clubs WHERE id = ?", club->id);
        if (last->step() && last->text(0) == fp) return Outcome::kRepeated;
      }
      auto open = db.prepareBound(
          "SELECT id, home_club FROM matches WHERE player_club = ? AND status = 0", club->id);
      if (!open->step()) return Outcome::kRepeated;  // already closed: acknowledge only
      std::int64_t matchId = open->i64(0);
      bool home = open->i64(1) == club->id;
      open.reset();
      db.run("UPDATE matches SET status = 1, home_goals = ?, away_goals = ?, finished_at = ? "
             "WHERE id = ?",
             home ? res.goalsFor : res.goalsAgainst, home ? res.goalsAgainst : res.goalsFor,
             nowMillis(), matchId);
      db.run("UPDATE clubs SET exp = ?, level = ?, coins = ?, last_result = ? WHERE id = ?",
             res.exp, res.level, res.coins, fp, club->id);
      return Outcome::kDone;
    });
  }

  std::optional<std::vector<SquadCard>> squad(const std::string& pid) override {
    std::uint64_t seen;
    {
      std::lock_guard lock(cacheMutex_);
      auto it = squadCache_.find(pid);
      if (it != squadCache_.end()) return *it->second;
      seen = cacheInvalidations_;
    }
    auto cards = readSquad(pid);
    if (cards) {
      // Kept only if no write committed since this read began: a squad read
      // from an older snapshot must never outlive the write that replaced it.
      std::lock_guard lock(cacheMutex_);
      if (cacheInvalidations_ == seen) {
        if (squadCache_.size() >= kSquadCacheSize) squadCache_.clear();
        squadCache_[pid] = std::make_shared<const std::vector<SquadCard>>(*cards);
      }
    }
    return cards;
  }

 private:
  std::optional<std::vector<SquadCard>> readSquad(const std::string& pid) {
    Reader r(*this);
    auto s = r.db().prepareBound(
        "SELECT c.id, c.lineup, c.level, c.form, c.name, c.pos, c.price, c.weather "
        "FROM clubs k JOIN cards c ON c.club_id = k.id WHERE k.player_id = ? ORDER BY c.id",
        pid);
    std::vector<SquadCard> cards;
    while (s->step()) {
      SquadCard c;
      c.id = s->i64(0);
      c.lineup = s->i64(1) != 0;
      c.face.level = s->i32(2);
      c.face.form = s->i32(3);
      c.face.name = s->text(4);
      c.face.pos = s->i32(5);
      c.face.price = s->i64(6);
      c.face.weather = s->i32(7);
      cards.push_back(std::move(c));
    }
    s.reset();
    if (cards.empty() && !clubByPlayer(r.db(), pid)) return std::nullopt;
    return cards;
  }

  // Runs after a batch has committed and before anyone hears of it.
  void forgetSquads(const std::vector<std::unique_ptr<Job>>& batch) {
    std::lock_guard lock(cacheMutex_);
    bool any = false;
    for (const auto& job : batch) {
      if (job->squadOwner.empty()) continue;
      squadCache_.erase(job->squadOwner);
      any = true;
    }
    if (any) ++cacheInvalidations_;
  }

 public:
  Outcome saveSquad(const std::string& pid, const std::vector<SquadEntry>& entries,
                    std::int64_t coins) override {
    // The fingerprint of the save as sent: a resend carries the same one, and
    // a later genuine save differs from it because a chest or a match in
    // between changes the list or the coins the client sends.
    std::string fp;
    for (const auto& e : entries) fp += std::to_string(e.cardId) + (e.lineup ? ":1," : ":0,");
    fp += ";" + std::to_string(coins);
    return write<Outcome>([pid, entries, coins, fp](Db& db) {
      auto club = clubByPlayer(db, pid);
      if (!club) return Outcome::kNoPlayer;
      if (club->lastSquadSave == fp) return Outcome::kRepeated;
      std::map<std::int64_t, int> own;  // card id -> position
      {
        auto s = db.prepareBound("SELECT id, pos FROM cards WHERE club_id = ?", club->id);
        while (s->step()) own[s->i64(0)] = s->i32(1);
      }
      std::map<std::int64_t, bool> keep;
      std::vector<int> lineup;
      for (const auto& e : entries) {
        auto it = own.find(e.cardId);
        if (it == own.end()) continue;  // not this player's card: ignored
        keep[e.cardId] = e.lineup;
        if (e.lineup) lineup.push_back(it->second);
      }
      if (!Rules::validLineup(lineup)) return Outcome::kRejected;
      for (const auto& [id, pos] : own) {
        auto k = keep.find(id);
        if (k == keep.end()) {
          db.run("DELETE FROM cards WHERE id = ? AND club_id = ?", id, club->id);
        } else {
          db.run("UPDATE cards SET lineup = ? WHERE id = ? AND club_id = ?", k->second, id,
                 club->id);
        }
      }
      db.run("UPDATE clubs SET coins = ?, last_squad_save = ?, squad_version = squad_version + 1 "
             "WHERE id = ?",
             coins, fp, club->id);
      return Outcome::kDone;
    }, pid);
  }

  ChestOutcome buyChest(const std::string& pid, int minLevel, int maxLevel,
                        std::int64_t balance) override {
    return write<ChestOutcome>([this, pid, minLevel, maxLevel, balance](Db& db) {
      ChestOutcome out;
      auto club = clubByPlayer(db, pid);
      if (!club) {
        out.outcome = Outcome::kNoPlayer;
        return out;
      }
      // A resend carries the same range and the same balance, and arrives
      // while the stored coins still equal that balance. A later purchase of
      // the same chest cannot look like that: after a chest the coins only
      // change on the server (match, squad save), so a new purchase sends a
      // balance below the stored coins.
      {
        auto last = db.prepareBound(
            "SELECT min_level, max_level, balance, level, form, name, pos, weather, price "
            "FROM chest_purchases WHERE club_id = ?",
            club->id);
        if (last->step() && last->i32(0) == minLevel && last->i32(1) == maxLevel &&
            last->i64(2) == balance && club->view.coins == balance) {
          out.outcome = Outcome::kRepeated;
          out.card.level = last->i32(3);
          out.card.form = last->i32(4);
          out.card.name = last->text(5);
          out.card.pos = last->i32(6);
          out.card.weather = last->i32(7);
          out.card.price = last->i64(8);
          return out;
        }
      }
      {
        auto n = db.prepareBound("SELECT count(*) FROM cards WHERE club_id = ?", club->id);
        n->step();
        if (n->i64(0) >= kSquadLimit) {
          out.outcome = Outcome::kRejected;
          return out;
        }
      }
      out.card = rules_->chestCard(minLevel, maxLevel);
      insertCard(db, club->id, out.card, false);
      db.run("INSERT INTO chest_purchases(club_id, min_level, max_level, balance, level, form, "
             "name, pos, weather, price) VALUES(?,?,?,?,?,?,?,?,?,?) "
             "ON CONFLICT(club_id) DO UPDATE SET min_level=excluded.min_level, "
             "max_level=excluded.max_level, balance=excluded.balance, level=excluded.level, "
             "form=excluded.form, name=excluded.name, pos=excluded.pos, "
             "weather=excluded.weather, price=excluded.price",
             club->id, minLevel, maxLevel, balance, out.card.level, out.card.form, out.card.name,
             out.card.pos, out.card.weather, out.card.price);
      db.run("UPDATE clubs SET coins = ?, squad_version = squad_version + 1 WHERE id = ?", balance,
             club->id);
      out.outcome = Outcome::kDone;
      return out;
    }, pid);
  }

  std::optional<ClubView> club(const std::string& pid) override {
    Reader r(*this);
    auto c = clubByPlayer(r.db(), pid);
    if (!c) return std::nullopt;
    return c->view;
  }

  Outcome saveShirt(const std::string& pid, const Shirt& shirt, const std::string& name) override {
    return write<Outcome>([pid, shirt, name](Db& db) {
      db.run("UPDATE clubs SET design = ?, color1 = ?, color2 = ?, name = ? WHERE player_id = ?",
             shirt.design, shirt.color1, shirt.color2, name, pid);
      return db.changes() == 0 ? Outcome::kNoPlayer : Outcome::kDone;
    });
  }

  std::optional<std::vector<TableRow>> table(const std::string& pid) override {
    Reader r(*this);
    Db& db = r.db();
    ReadTxn txn(db);
    auto club = clubByPlayer(db, pid);
    if (!club) return std::nullopt;
    std::map<std::int64_t, TableRow> rows;
    {
      auto s = db.prepareBound("SELECT id, name FROM clubs WHERE league_id = ?", club->league);
      while (s->step()) rows[s->i64(0)].name = s->text(1);
    }
    auto s = db.prepareBound(
        "SELECT home_club, away_club, home_goals, away_goals FROM matches "
        "WHERE league_id = ? AND status = 1",
        club->league);
    while (s->step()) {
      auto add = [](TableRow& row, int gf, int ga) {
        ++row.played;
        row.goalsFor += gf;
        row.goalsAgainst += ga;
        if (gf > ga) ++row.won, row.points += 3;
        else if (gf == ga) ++row.drawn, row.points += 1;
        else ++row.lost;
      };
      int hg = s->i32(2), ag = s->i32(3);
      auto h = rows.find(s->i64(0)), a = rows.find(s->i64(1));
      if (h != rows.end()) add(h->second, hg, ag);
      if (a != rows.end()) add(a->second, ag, hg);
    }
    std::vector<TableRow> out;
    for (auto& [id, row] : rows) out.push_back(std::move(row));
    std::stable_sort(out.begin(), out.end(), [](const TableRow& x, const TableRow& y) {
      if (x.points != y.points) return x.points > y.points;
      int dx = x.goalsFor - x.goalsAgainst, dy = y.goalsFor - y.goalsAgainst;
      if (dx != dy) return dx > dy;
      if (x.goalsFor != y.goalsFor) return x.goalsFor > y.goalsFor;
      return x.name < y.name;
    });
    return out;
  }

  std::optional<std::vector<ResultRow>> results(const std::string& pid, bool home) override {
    Reader r(*this);
    Db& db = r.db();
    ReadTxn txn(db);
    auto club = clubByPlayer(db, pid);
    if (!club) return std::nullopt;
    // The rival is the away club in the home list and the home club in the away list.
    const char* sql =
        home ? "SELECT h.name, a.name, m.home_goals, m.away_goals, a.design, a.color1, a.color2 "
               "FROM matches m JOIN clubs h ON h.id = m.home_club JOIN clubs a ON a.id = "
               "m.away_club WHERE m.home_club = ? AND m.status = 1 "
               "ORDER BY m.finished_at DESC, m.id DESC LIMIT ?"
             : "SELECT h.name, a.name, m.home_goals, m.away_goals, h.design, h.color1, h.color2 "
               "FROM matches m JOIN clubs h ON h.id = m.home_club JOIN clubs a ON a.id = "
               "m.away_club WHERE m.away_club = ? AND m.status = 1 "
               "ORDER BY m.finished_at DESC, m.id DESC LIMIT ?";
    auto s = db.prepareBound(sql, club->id, kResultListLimit);
    std::vector<ResultRow> out;
    while (s->step()) {
      ResultRow row;
      row.firstName = s->text(0);
      row.secondName = s->text(1);
      row.firstGoals = s->i32(2);
      row.secondGoals = s->i32(3);
      row.rivalShirt = {s->i32(4), s->i32(5), s->i32(6)};
      out.push_back(std::move(row));
    }
    return out;
  }

 private:
  // Each thread keeps its own read connection (WAL lets readers run beside
  // the writer), so a read takes no lock of ours. The server's threads end
  // when it stops, which closes these connections before the storage goes.
  class Reader {
   public:
    explicit Reader(SqliteStorage& s) {
      thread_local std::vector<std::pair<std::uint64_t, std::unique_ptr<Db>>> mine;
      for (auto& [id, db] : mine) {
        if (id == s.id_) {
          db_ = db.get();
          return;
        }
      }
      if (mine.size() >= 4) mine.erase(mine.begin());  // a thread that outlived its storage
      mine.emplace_back(s.id_, std::make_unique<Db>(s.path_, false));
      db_ = mine.back().second.get();
    }
    Db& db() { return *db_; }

   private:
    Db* db_ = nullptr;
  };

  // Several statements that must see one snapshot.
  class ReadTxn {
   public:
    explicit ReadTxn(Db& db) : db_(db) { db_.exec("BEGIN"); }
    ~ReadTxn() {
      try {
        db_.exec("COMMIT");
      } catch (...) {
      }
    }

   private:
    Db& db_;
  };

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
      if (version < 1) {
        db.exec(kSchemaV1);
        db.exec("PRAGMA user_version = 1");
      }
      db.exec("COMMIT");
    } catch (...) {
      db.exec("ROLLBACK");
      throw;
    }
  }

  template <class R, class F>
  R write(F fn, const std::string& squadOwner = {}) {
    auto job = std::make_unique<JobImpl<R, F>>(std::move(fn));
    job->squadOwner = squadOwner;
    auto future = job->promise.get_future();
    {
      std::lock_guard lock(mutex_);
      if (stopping_) throw std::runtime_error("storage is shutting down");
      queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    return future.get();
  }

  // One writer thread commits the queued jobs in batches: one fsync covers
  // every job of the batch, and each job runs in its own savepoint so a
  // failing job leaves the others intact.
  void writerLoop() {
    Db& db = *writerDb_;
    for (;;) {
      std::vector<std::unique_ptr<Job>> batch;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        while (!queue_.empty() && batch.size() < 128) {
          batch.push_back(std::move(queue_.front()));
          queue_.pop_front();
        }
      }
      std::vector<std::exception_ptr> errors(batch.size());
      try {
        db.run("BEGIN IMMEDIATE");
        for (std::size_t i = 0; i < batch.size(); ++i) {
          db.run("SAVEPOINT job");
          try {
            batch[i]->run(db);
            db.run("RELEASE job");
          } catch (...) {
            errors[i] = std::current_exception();
            db.run("ROLLBACK TO job");
            db.run("RELEASE job");
          }
        }
        db.run("COMMIT");
      } catch (...) {
        auto e = std::current_exception();
        try {
          db.exec("ROLLBACK");
        } catch (...) {
        }
        for (auto& err : errors) err = e;
      }
      forgetSquads(batch);
      for (std::size_t i = 0; i < batch.size(); ++i) batch[i]->finish(errors[i]);
    }
  }

  std::int64_t insertCard(Db& db, std::int64_t clubId, const CardFace& c, bool lineup) {
    db.run("INSERT INTO cards(club_id, level, form, name, pos, weather, price, lineup) "
           "VALUES(?,?,?,?,?,?,?,?)",
           clubId, c.level, c.form, c.name, c.pos, c.weather, c.price, lineup);
    return db.lastId();
  }

  std::int64_t insertClub(Db& db, std::int64_t league, const NewClub& nc, const std::string* pid) {
    if (pid) {
      db.run("INSERT INTO clubs(player_id, league_id, name, design, color1, color2, level, exp, "
             "coins) VALUES(?,?,?,?,?,?,1,0,?)",
             *pid, league, nc.name, nc.shirt.design, nc.shirt.color1, nc.shirt.color2,
             kStartingCoins);
    } else {
      db.run("INSERT INTO clubs(player_id, league_id, name, design, color1, color2, level, exp, "
             "coins) VALUES(NULL,?,?,?,?,?,1,0,0)",
             league, nc.name, nc.shirt.design, nc.shirt.color1, nc.shirt.color2);
    }
    std::int64_t id = db.lastId();
    for (const auto& card : nc.squad) insertCard(db, id, card.face, card.lineup);
    return id;
  }

  // A new human takes the place of a computer club that has never met a
  // human, so tables already shown to other players do not lose history.
  // With no such place left, a new league is opened and filled.
  std::int64_t createHumanClub(Db& db, const std::string& pid) {
    std::int64_t league = 0;
    {
      auto s = db.prepareBound(
          "SELECT id, league_id FROM clubs WHERE player_id IS NULL AND engaged = 0 "
          "ORDER BY league_id, id LIMIT 1");
      if (s->step()) {
        std::int64_t cpu = s->i64(0);
        league = s->i64(1);
        s.reset();
        db.run("DELETE FROM cards WHERE club_id = ?", cpu);
        db.run("DELETE FROM chest_purchases WHERE club_id = ?", cpu);
        db.run("DELETE FROM clubs WHERE id = ?", cpu);
      }
    }
    if (league == 0) {
      db.run("INSERT INTO leagues DEFAULT VALUES");
      league = db.lastId();
      std::vector<std::string> names;
      for (int i = 0; i < kLeagueSize - 1; ++i) {
        NewClub cpu = rules_->computerClub(names);
        names.push_back(cpu.name);
        insertClub(db, league, cpu, nullptr);
      }
    }
    std::vector<std::string> taken;
    {
      auto s = db.prepareBound("SELECT name FROM clubs WHERE league_id = ?", league);
      while (s->step()) taken.push_back(s->text(0));
    }
    return insertClub(db, league, rules_->humanClub(taken), &pid);
  }

  // Lineup as it stands now: the flagged cards by position; a squad left
  // short by hand-made requests is completed with its best other cards.
  std::vector<CardFace> lineupOf(Db& db, std::int64_t clubId) {
    auto s = db.prepareBound(
        "SELECT id, lineup, level, form, name, pos, weather FROM cards WHERE club_id = ? "
        "ORDER BY lineup DESC, CASE WHEN lineup = 1 THEN pos ELSE -level END, id",
        clubId);
    std::vector<CardFace> out;
    while (s->step() && out.size() < 11) {
      CardFace c;
      c.level = s->i32(2);
      c.form = s->i32(3);
      c.name = s->text(4);
      c.pos = s->i32(5);
      c.weather = s->i32(6);
      out.push_back(std::move(c));
    }
    return out;
  }

  MatchOutcome createMatchIn(Db& db, const std::string& pid) {
    MatchOutcome out;
    auto club = clubByPlayer(db, pid);
    if (!club) {
      out.outcome = Outcome::kNoPlayer;
      return out;
    }
    // A resend while the match is still open, and the squad unchanged since
    // it was made, gets that same match: same opponent, same lineups. Once
    // the squad changes, the old open match is abandoned (it never counts).
    {
      auto open = db.prepareBound(
          "SELECT id, opponent_club, squad_version FROM matches WHERE player_club = ? AND "
          "status = 0",
          club->id);
      if (open->step()) {
        std::int64_t id = open->i64(0), opp = open->i64(1), version = open->i64(2);
        open.reset();
        if (version == club->squadVersion) {
          out.outcome = Outcome::kRepeated;
          out.match = {club->view, clubById(db, opp).view, id};
          return out;
        }
        db.run("UPDATE matches SET status = 2, finished_at = ? WHERE id = ?", nowMillis(), id);
      }
    }
    std::vector<std::int64_t> rivals;
    {
      auto s = db.prepareBound("SELECT id FROM clubs WHERE league_id = ? AND id <> ? ORDER BY id",
                               club->league, club->id);
      while (s->step()) rivals.push_back(s->i64(0));
    }
    if (rivals.empty()) {
      out.outcome = Outcome::kRejected;
      return out;
    }
    std::int64_t opp = rivals[rules_->drawIndex(static_cast<int>(rivals.size()))];
    auto mine = lineupOf(db, club->id);
    auto theirs = lineupOf(db, opp);
    if (mine.size() != 11 || theirs.size() != 11) {
      out.outcome = Outcome::kRejected;
      return out;
    }
    bool home = rules_->coinFlip();
    db.run("INSERT INTO matches(league_id, player_club, opponent_club, home_club, away_club, "
           "squad_version, status, created_at) VALUES(?,?,?,?,?,?,0,?)",
           club->league, club->id, opp, home ? club->id : opp, home ? opp : club->id,
           club->squadVersion, nowMillis());
    std::int64_t matchId = db.lastId();
    for (int side = 0; side < 2; ++side) {
      const auto& cards = side == 0 ? mine : theirs;
      for (int slot = 0; slot < 11; ++slot) {
        const auto& c = cards[slot];
        db.run("INSERT INTO match_cards(match_id, side, slot, level, form, name, pos, weather) "
               "VALUES(?,?,?,?,?,?,?,?)",
               matchId, side, slot + 1, c.level, c.form, c.name, c.pos, c.weather);
      }
    }
    db.run("UPDATE clubs SET engaged = 1 WHERE id IN (?, ?)", opp, club->id);
    out.outcome = Outcome::kDone;
    out.match = {club->view, clubById(db, opp).view, matchId};
    return out;
  }

  std::string path_;
  std::shared_ptr<Rules> rules_;
  std::unique_ptr<Db> writerDb_;

  const std::uint64_t id_ = nextStorageId();

  // Squads as last read, by player id. Reads are most of the traffic and a
  // squad changes only through the two writes that name their player.
  static constexpr std::size_t kSquadCacheSize = 20000;  // a few tens of MB at most
  std::mutex cacheMutex_;
  std::unordered_map<std::string, std::shared_ptr<const std::vector<SquadCard>>> squadCache_;
  std::uint64_t cacheInvalidations_ = 0;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::unique_ptr<Job>> queue_;
  bool stopping_ = false;
  std::thread writer_;
};

}  // namespace

std::unique_ptr<Storage> openSqliteStorage(const std::string& path, std::shared_ptr<Rules> rules) {
  // SQLite's memory statistics take a process-wide lock on every allocation;
  // nothing here reads them. This only works before SQLite's first use in the
  // process and is harmlessly refused afterwards.
  static std::once_flag configured;
  std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
  return std::make_unique<SqliteStorage>(path, std::move(rules));
}

}  // namespace server
