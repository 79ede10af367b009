// What only the PostgreSQL storage has to show: a database of an older
// schema brought up to date in place, readiness that follows the schema,
// and the storage's own events as the metrics count them.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

#include "cartas/server/game_service.h"
#include "cartas/server/postgres_storage.h"
#include "pg_cluster.h"
#include "postgres/pg.h"

using namespace server;
using testing_server::ScratchDatabase;

namespace {

struct Counted final : StorageEvents {
  std::atomic<int> commits{0}, transactions{0}, failures{0}, retries{0};
  void committed(std::size_t writes, double) override {
    commits += static_cast<int>(writes);
    ++transactions;
  }
  void failed() override { ++failures; }
  void retried() override { ++retries; }
};

std::int64_t newClub(Storage& s, const std::string& playerId) {
  return writeIn(s, [&](StoreWriter& w) {
    ClubRecord c;
    c.playerId = playerId;
    c.league = w.insertLeague();
    c.name = "Atlético Pinar";
    return w.insertClub(c);
  });
}

TEST(PostgresStorage, AnOlderSchemaDropsFinishedMatchesCardsAndKeepsTheirResults) {
  ScratchDatabase db;
  std::int64_t club = 0, played = 0, open = 0;
  const std::vector<CardFace> cards(22, CardFace{12, 80, "Íker", kMidfielder, 1, 0});
  {
    auto s = openPostgresStorage(db.url(), 2);
    club = newClub(*s, "7");
    writeIn(*s, [&](StoreWriter& w) {
      auto c = *w.clubById(club);
      MatchRecord m;
      m.league = c.league;
      m.playerClub = m.opponentClub = m.homeClub = m.awayClub = club;
      m.createdAt = 100;
      played = w.insertMatch(m, cards);
      m.status = MatchStatus::kPlayed;
      m.id = played;
      m.homeGoals = 2;
      m.finishedAt = 200;
      w.updateMatch(m);
      m.status = MatchStatus::kOpen;
      open = w.insertMatch(m, cards);
      return 0;
    });
  }
  // As a server of the first schema left it: a played match still holding its cards.
  db.scalar("INSERT INTO match_cards SELECT " + std::to_string(played) +
            ", side, slot, level, form, name, pos, weather FROM match_cards WHERE match_id = " +
            std::to_string(open));
  db.scalar("UPDATE schema_version SET version = 1");
  ASSERT_EQ(db.scalar("SELECT count(*) FROM match_cards"), "44");

  auto s = openPostgresStorage(db.url(), 2);
  EXPECT_TRUE(s->schemaCurrent());
  EXPECT_EQ(db.scalar("SELECT version FROM schema_version"),
            std::to_string(kPostgresSchemaVersion));
  s->read([&](StoreReader& r) {
    EXPECT_FALSE(r.matchCards(played).has_value());
    EXPECT_EQ(r.matchCards(open), cards);
    auto home = r.playedMatchesOf(club, true, 10);
    ASSERT_EQ(home.size(), 1u);
    EXPECT_EQ(home[0].homeGoals, 2);
  });
  // A database moved on by a newer server: not ready, and not opened.
  db.scalar("UPDATE schema_version SET version = " + std::to_string(kPostgresSchemaVersion + 1));
  EXPECT_FALSE(s->schemaCurrent());
  EXPECT_THROW(openPostgresStorage(db.url(), 1), std::runtime_error);
}

TEST(PostgresStorage, AThirdSchemaDatabaseLosesTheCardsClubCheckAndKeepsItsCards) {
  ScratchDatabase db;
  std::int64_t club = 0;
  {
    auto s = openPostgresStorage(db.url(), 2);
    club = newClub(*s, "9");
    s->write([&](StoreWriter& w) {
      w.insertCard(club, CardFace{5, 80, "Rufo", kForward, 2, 500}, true);
    });
  }
  // As the third schema made it: each card's club checked by a foreign key.
  db.scalar("ALTER TABLE cards ADD FOREIGN KEY (club_id) REFERENCES clubs(id)");
  db.scalar("UPDATE schema_version SET version = 3");
  auto s = openPostgresStorage(db.url(), 2);
  EXPECT_EQ(db.scalar("SELECT version FROM schema_version"), "4");
  EXPECT_EQ(db.scalar("SELECT count(*) FROM pg_constraint WHERE conrelid = 'cards'::regclass "
                      "AND contype = 'f'"),
            "0");
  EXPECT_EQ(readIn(*s, [&](StoreReader& r) { return r.cards(club).size(); }), 1u);
}

TEST(PostgresStorage, ReportsCommitsRacesLostAndItsOwnFailuresButNotTheWorks) {
  ScratchDatabase db;
  auto s = openPostgresStorage(db.url(), 8);
  std::int64_t club = newClub(*s, "8");
  Counted events;
  s->setEvents(&events);
  // Eight servers' worth of writes on one club: each reads the coins and
  // adds one, so a lost race shows as a lost coin unless it ran again.
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20; ++i)
        s->write([&](StoreWriter& w) {
          auto c = *w.clubById(club);
          c.coins += 1;
          w.updateClub(c);
        });
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(readIn(*s, [&](StoreReader& r) { return r.clubById(club)->coins; }), 160);
  EXPECT_EQ(events.commits.load(), 160);
  EXPECT_GT(events.retries.load(), 0);  // the races really happened
  EXPECT_EQ(events.failures.load(), 0);

  // The work refusing is the game's answer, not a fault of the database.
  EXPECT_THROW(s->write([](StoreWriter&) { throw std::invalid_argument("refused"); }),
               std::invalid_argument);
  EXPECT_EQ(events.failures.load(), 0);
  // The database refusing is one.
  db.scalar("DROP TABLE applied_writes");
  WriteRecord record;
  record.club = club;
  EXPECT_ANY_THROW(s->write([&](StoreWriter& w) { w.recordWrite(record); }));
  EXPECT_EQ(events.failures.load(), 1);
  EXPECT_EQ(events.commits.load(), 160);
  s->setEvents(nullptr);
}

TEST(PostgresStorage, NewAccountsArrivingTogetherLoseNoRaceToEachOther) {
  // They would all want the oldest free place; each is placed from a
  // snapshot that already holds the accounts placed before it, so none has
  // to run again (a lost race holds a connection, and after two the write
  // takes the turn from every other player's writes).
  ScratchDatabase db;
  auto s = openPostgresStorage(db.url(), 8);
  Rules rules(5);
  GameService game(*s, rules, [] { return std::int64_t{1'800'000'000'000}; });
  // Two full leagues and a third with free places.
  for (int i = 0; i <= 2 * kLeagueSize; ++i) game.identity(std::to_string(100 + i));
  Counted events;
  s->setEvents(&events);
  constexpr int kPlayers = 24;
  std::latch start(kPlayers);
  std::vector<std::thread> threads;
  for (int i = 0; i < kPlayers; ++i)
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      game.identity(std::to_string(5000 + i));
    });
  for (auto& t : threads) t.join();
  s->setEvents(nullptr);
  EXPECT_EQ(events.commits.load(), kPlayers);
  EXPECT_EQ(events.retries.load(), 0);
  EXPECT_EQ(db.scalar("SELECT count(*) FROM clubs WHERE player_id::bigint >= 5000"),
            std::to_string(kPlayers));
  EXPECT_EQ(db.scalar("SELECT max(n) FROM (SELECT count(*) n FROM clubs GROUP BY league_id) l"),
            std::to_string(kLeagueSize));
  // A new league opens only when no place is left: the 45 humans need five
  // leagues, and accounts that find no place at the same moment open one
  // each, but a crowd does not open a league per account.
  EXPECT_LT(std::stoi(db.scalar("SELECT count(*) FROM leagues")), 10);
}

TEST(PostgresStorage, NewAccountsWaitingTogetherArePlacedInOneGroupEachOnItsOwn) {
  // New accounts that queue while another group holds the key are placed
  // together: one after the other in one transaction, a savepoint each. One
  // that the database refuses must sink no other, the group may fill a
  // league's last places and open the next league, and nobody may hear of
  // an account before the group's commit is durable. Two servers share the
  // database and the key.
  ScratchDatabase db;
  auto first = openPostgresStorage(db.url(), 4);
  auto second = openPostgresStorage(db.url(), 4);
  Rules rules(7);
  auto clock = [] { return std::int64_t{1'800'000'000'000}; };
  GameService one(*first, rules, clock), two(*second, rules, clock);
  // One league with two free places left.
  for (int i = 0; i < kLeagueSize - 2; ++i) one.identity(std::to_string(100 + i));
  db.scalar(R"SQL(
CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.player_id = '666' THEN RAISE EXCEPTION 'refused by the test'; END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER refuse BEFORE INSERT ON clubs FOR EACH ROW EXECUTE FUNCTION refuse();
-- Each new human makes the commit that holds it slower by 30 ms.
CREATE FUNCTION slow() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN PERFORM pg_sleep(0.03); RETURN NULL; END $$;
CREATE CONSTRAINT TRIGGER slow AFTER INSERT ON clubs DEFERRABLE INITIALLY DEFERRED
  FOR EACH ROW WHEN (NEW.player_id IS NOT NULL) EXECUTE FUNCTION slow();
)SQL");
  Counted events;
  first->setEvents(&events);
  second->setEvents(&events);
  // Holding the key (as another server's group would) makes the sign-ups
  // below queue behind it.
  server::pg::Connection holder(db.url());
  holder.exec("SELECT pg_advisory_lock(7370624522)");
  const std::vector<std::string> players = {"500", "501", "666", "502", "503", "504"};
  std::vector<std::string> seen(players.size());
  std::vector<bool> refused(players.size(), false);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < players.size(); ++i)
    threads.emplace_back([&, i] {
      try {
        (i % 2 ? two : one).identity(players[i]);
      } catch (const std::exception&) {
        refused[i] = true;
        return;
      }
      // At once, from outside: an account answered must already be there.
      seen[i] = db.scalar("SELECT count(*) FROM clubs WHERE player_id = '" + players[i] + "'");
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  holder.exec("SELECT pg_advisory_unlock(7370624522)");
  for (auto& t : threads) t.join();
  first->setEvents(nullptr);
  second->setEvents(nullptr);

  for (std::size_t i = 0; i < players.size(); ++i) {
    EXPECT_EQ(refused[i], players[i] == "666") << players[i];
    if (!refused[i]) {
      EXPECT_EQ(seen[i], "1") << players[i] << " answered before its commit";
    }
  }
  EXPECT_EQ(events.commits.load(), 5);
  EXPECT_EQ(events.failures.load(), 1);
  EXPECT_EQ(events.retries.load(), 0);
  // Five accounts in at most one transaction per server.
  EXPECT_LE(events.transactions.load(), 2);
  EXPECT_EQ(db.scalar("SELECT count(*) FROM clubs WHERE player_id = '666'"), "0");
  // The first league's last two places went to the first two accounts
  // placed (the refused one left its place to the next), and the other
  // three opened one new league, of ten clubs like every league.
  EXPECT_EQ(db.scalar("SELECT count(*) FROM leagues"), "2");
  EXPECT_EQ(db.scalar("SELECT string_agg(n::text, ',' ORDER BY league_id) FROM (SELECT "
                      "league_id, count(*) n FROM clubs WHERE player_id IS NOT NULL "
                      "GROUP BY league_id) l"),
            std::to_string(kLeagueSize) + ",3");
  EXPECT_EQ(db.scalar("SELECT count(*) FROM clubs GROUP BY league_id ORDER BY league_id DESC "
                      "LIMIT 1"),
            std::to_string(kLeagueSize));
  EXPECT_EQ(db.scalar("SELECT count(*) FROM (SELECT 1 FROM clubs GROUP BY league_id, name "
                      "HAVING count(*) > 1) d"),
            "0");
  EXPECT_EQ(
      db.scalar("SELECT count(*) FROM cards c JOIN clubs k ON k.id = c.club_id "
                "WHERE k.player_id IN ('500','501','502','503','504')"),
      std::to_string(5 * std::stoi(db.scalar("SELECT count(*) FROM cards c JOIN clubs k ON k.id = "
                                             "c.club_id WHERE k.player_id = '100'"))));
}

}  // namespace
