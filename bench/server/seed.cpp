// Fills a fresh database with ACCOUNTS accounts as the server would have
// made them, straight through SQLite in one transaction: the schema is the
// server's own (the storage creates it), the clubs and squads come from the
// server's rules, and each league holds humans beside the computer clubs
// they have met, with played matches between them. Computer clubs store no
// cards, as the server makes them: their squads are made from their ids. Human player ids are
// BASE+1 .. BASE+ACCOUNTS. The last league keeps free computer clubs, as
// the server leaves it, so sign-ups find a place.
//
//   server_seed DB_PATH ACCOUNTS [MATCHES_PER_ACCOUNT=4]

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "cartas/server/rules.h"
#include "cartas/server/sqlite_storage.h"

namespace {

constexpr long long kBase = 700'000'000'000;
constexpr int kHumansPerLeague = 6;  // the other four are computer clubs met in play

void check(int rc, sqlite3 *db, const char *what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

struct Insert {
  Insert(sqlite3 *db, const char *sql) : db(db) {
    check(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), db, sql);
  }
  ~Insert() { sqlite3_finalize(s); }
  Insert &i(int col, long long v) {
    sqlite3_bind_int64(s, col, v);
    return *this;
  }
  Insert &t(int col, const std::string &v) {
    sqlite3_bind_text(s, col, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Insert &null(int col) {
    sqlite3_bind_null(s, col);
    return *this;
  }
  long long run() {
    check(sqlite3_step(s), db, "insert");
    sqlite3_reset(s);
    return sqlite3_last_insert_rowid(db);
  }
  sqlite3 *db;
  sqlite3_stmt *s = nullptr;
};

void exec(sqlite3 *db, const char *sql) {
  check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql);
}

}  // namespace

int main(int argc, char **argv) try {
  if (argc < 3) {
    std::cerr << "usage: server_seed DB_PATH ACCOUNTS [MATCHES_PER_ACCOUNT]\n";
    return 2;
  }
  const std::string path = argv[1];
  const long long accounts = std::stoll(argv[2]);
  const int matchesEach = argc > 3 ? std::stoi(argv[3]) : 4;
  auto t0 = std::chrono::steady_clock::now();
  server::openSqliteStorage(path).reset();  // the server's schema, at its current version

  sqlite3 *db = nullptr;
  check(sqlite3_open(path.c_str(), &db), db, "open");
  // A seed that fails is thrown away, so it needs no journal; the file is
  // put back in the server's WAL mode at the end.
  exec(db, "PRAGMA journal_mode=OFF");
  exec(db, "PRAGMA synchronous=OFF");
  exec(db, "PRAGMA cache_size=-2000000");
  exec(db, "BEGIN");
  Insert league(db, "INSERT INTO leagues DEFAULT VALUES");
  Insert club(db,
              "INSERT INTO clubs(player_id, league_id, name, design, color1, "
              "color2, level, exp, "
              "coins, engaged, squad_version) VALUES(?,?,?,?,?,?,?,?,?,?,?)");
  Insert card(db,
              "INSERT INTO cards(club_id, id, level, form, name, pos, weather, "
              "price, lineup) "
              "VALUES(?,?,?,?,?,?,?,?,?)");
  Insert standing(db,
                 "UPDATE clubs SET played = ?, won = ?, drawn = ?, lost = ?, goals_for = ?, "
                 "goals_against = ? WHERE id = ?");
  Insert match(db,
               "INSERT INTO matches(league_id, player_club, opponent_club, home_club, "
               "away_club, "
               "squad_version, status, home_goals, away_goals, created_at, finished_at) "
               "VALUES(?,?,?,?,?,?,1,?,?,?,?)");

  server::Rules rules(12345);
  std::mt19937_64 rng(99);
  long long made = 0;
  long long cardId = 0;
  long long when = 1'700'000'000'000;
  while (made < accounts) {
    long long leagueId = league.run();
    int humans = static_cast<int>(std::min<long long>(kHumansPerLeague, accounts - made));
    bool last = made + humans >= accounts;
    std::vector<std::string> taken;
    std::vector<long long> ids;
    std::vector<bool> human;
    for (int slot = 0; slot < server::kLeagueSize; ++slot) {
      bool isHuman = slot < humans;
      server::NewClub nc = isHuman ? rules.humanClub(taken) : rules.computerClub(taken);
      taken.push_back(nc.name);
      int level = isHuman ? 1 + static_cast<int>(rng() % 20) : 1;
      if (isHuman)
        club.t(1, std::to_string(kBase + made + slot + 1));
      else
        club.null(1);
      long long id =
          club.i(2, leagueId)
              .t(3, nc.name)
              .i(4, nc.shirt.design)
              .i(5, nc.shirt.color1)
              .i(6, nc.shirt.color2)
              .i(7, level)
              .i(8, isHuman ? level * 1000 : 0)
              // Enough coins for the chest load to keep buying rather than be refused.
              .i(9, isHuman ? server::kStartingCoins + static_cast<long long>(rng() % 2000000) : 0)
              .i(10, last && !isHuman ? 0 : 1)
              .i(11, isHuman ? matchesEach : 0)
              .run();
      for (const auto &c : nc.squad)
        card.i(1, id)
            .i(2, ++cardId)
            .i(3, c.face.level)
            .i(4, c.face.form)
            .t(5, c.face.name)
            .i(6, c.face.pos)
            .i(7, c.face.weather)
            .i(8, c.face.price)
            .i(9, c.lineup)
            .run();
      ids.push_back(id);
      human.push_back(isHuman);
    }
    // Humans play any other club of the league; free computer clubs of the
    // last league have met nobody.
    int rivals = last ? humans : server::kLeagueSize;
    struct Standing {
      long long played = 0, won = 0, drawn = 0, lost = 0, goalsFor = 0, goalsAgainst = 0;
    };
    std::vector<Standing> table(server::kLeagueSize);
    auto count = [&](int club, long long scored, long long conceded) {
      Standing& t = table[club];
      ++t.played;
      t.won += scored > conceded;
      t.drawn += scored == conceded;
      t.lost += scored < conceded;
      t.goalsFor += scored;
      t.goalsAgainst += conceded;
    };
    for (int h = 0; h < humans; ++h)
      for (int k = 0; k < matchesEach && rivals > 1; ++k) {
        int r = static_cast<int>(rng() % (rivals - 1));
        if (r >= h) ++r;
        bool home = rng() & 1;
        long long homeGoals = static_cast<long long>(rng() % 5);
        long long awayGoals = static_cast<long long>(rng() % 5);
        count(home ? h : r, homeGoals, awayGoals);
        count(home ? r : h, awayGoals, homeGoals);
        when += 1000;
        match.i(1, leagueId)
            .i(2, ids[h])
            .i(3, ids[r])
            .i(4, home ? ids[h] : ids[r])
            .i(5, home ? ids[r] : ids[h])
            .i(6, k)
            .i(7, homeGoals)
            .i(8, awayGoals)
            .i(9, when - 60000)
            .i(10, when)
            .run();
      }
    // Standings are kept with each club, counted from its played matches.
    for (int k = 0; k < server::kLeagueSize; ++k)
      if (table[k].played > 0)
        standing.i(1, table[k].played)
            .i(2, table[k].won)
            .i(3, table[k].drawn)
            .i(4, table[k].lost)
            .i(5, table[k].goalsFor)
            .i(6, table[k].goalsAgainst)
            .i(7, ids[k])
            .run();
    made += humans;
  }
  exec(db, "COMMIT");
  exec(db, "PRAGMA journal_mode=WAL");
  sqlite3_close(db);
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("seeded accounts=%lld first_id=%lld seconds=%.1f\n", accounts, kBase + 1, secs);
  return 0;
} catch (const std::exception &e) {
  std::cerr << "server_seed: " << e.what() << "\n";
  return 1;
}
