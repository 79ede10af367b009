// The squad read is answered from memory (storage's squads, and the reply
// bodies made from them): whatever write changes a squad, the next read
// shows the squad as stored, on every backend.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cartas/server/postgres_storage.h"
#include "pg_cluster.h"
#include "support.h"

using namespace testing_server;

namespace {

std::string describe(const std::vector<SquadCard>& squad) {
  std::string out;
  for (const auto& c : squad)
    out += std::to_string(c.id) + ":" + std::to_string(c.lineup) + ":" + std::to_string(c.level) +
           ":" + std::to_string(c.form) + ":" + c.name + ":" + std::to_string(c.pos) + ":" +
           std::to_string(c.price) + ":" + std::to_string(c.weather) + "\n";
  return out;
}

std::string clubOf(const std::string& id) {
  return "(SELECT id FROM clubs WHERE player_id = '" + id + "')";
}

struct SquadWrite {
  const char* name;
  // Makes one write to a squad just read; returns the squad the next read must show.
  std::function<std::vector<SquadCard>(const TestServer&, const std::string& id,
                                       std::vector<SquadCard> squad)>
      write;
};

const std::vector<SquadWrite>& writes() {
  static const std::vector<SquadWrite> all = {
      {"a lineup card and a bench card of its position swap places",
       [](const TestServer& s, const std::string& id, std::vector<SquadCard> squad) {
         SquadCard* bench = nullptr;
         for (auto& c : squad)
           if (!c.lineup && c.pos != 1 && !bench) bench = &c;
         for (auto& c : squad) {
           if (c.lineup && c.pos == bench->pos) {
             std::swap(c.lineup, bench->lineup);
             break;
           }
         }
         EXPECT_TRUE(validLineup(squad));
         EXPECT_EQ(s.call("guardarMazo", squadQuery(id, squad, 10000)).status, 200);
         return squad;
       }},
      {"a bench card sold",
       [](const TestServer& s, const std::string& id, std::vector<SquadCard> squad) {
         auto sold = std::find_if(squad.begin(), squad.end(), [](auto& c) { return !c.lineup; });
         long long coins = 10000 + sold->price;
         squad.erase(sold);
         EXPECT_EQ(s.call("guardarMazo", squadQuery(id, squad, coins)).status, 200);
         return squad;
       }},
      {"a chest card bought",
       [](const TestServer& s, const std::string& id, std::vector<SquadCard> squad) {
         Response r = s.call("cofre2", "idJugador=" + id + "&max=20&min=15&precio=5000");
         EXPECT_EQ(r.status, 200);
         Fields f = split(r.body);
         SquadCard c;
         c.lineup = 0;
         c.level = static_cast<int>(f.num(0));
         c.form = static_cast<int>(f.num(1));
         c.name = f[2];
         c.pos = static_cast<int>(f.num(3));
         c.weather = static_cast<int>(f.num(4));
         std::string newest = "SELECT max(id) FROM cards WHERE club_id = " + clubOf(id);
         c.id = std::stoll(s.scalar(newest));
         c.price = std::stoll(s.scalar("SELECT price FROM cards WHERE id = (" + newest + ")"));
         squad.push_back(c);
         return squad;
       }},
  };
  return all;
}

void everyWriteIsSeenByTheNextRead(const TestServer& s) {
  for (const auto& w : writes()) {
    SCOPED_TRACE(w.name);
    std::string id = newPlayerId();
    // Unknown, then made: the read that found no account leaves nothing behind.
    EXPECT_EQ(s.call("organizarMazo2", "idJugador=" + id).status, 404);
    ASSERT_EQ(s.call("crearIdentidad", "idJugador=" + id).status, 200);
    auto before = squadOf(s, id);
    ASSERT_EQ(before.size(), 17u);
    // Read again, so that the write meets a squad served from memory.
    ASSERT_EQ(describe(squadOf(s, id)), describe(before));
    auto expected = w.write(s, id, before);
    ASSERT_NE(describe(expected), describe(before));
    EXPECT_EQ(describe(squadOf(s, id)), describe(expected));
    EXPECT_EQ(describe(squadOf(s, id)), describe(expected));
    // Another player's squad is not touched by it.
    std::string other = newPlayerId();
    s.call("crearIdentidad", "idJugador=" + other);
    EXPECT_EQ(squadOf(s, other).size(), 17u);
    EXPECT_EQ(describe(squadOf(s, id)), describe(expected));
  }
}

TEST(SquadRead, EveryWriteToASquadIsSeenByTheNextRead) {
  TestServer s;
  everyWriteIsSeenByTheNextRead(s);
}

// An operator may turn the memory off: every read then reads the file.
TEST(SquadRead, EveryWriteToASquadIsSeenByTheNextReadWithoutTheMemory) {
  TestServer s(false, {}, 0);
  everyWriteIsSeenByTheNextRead(s);
}

TEST(SquadRead, EveryWriteToASquadIsSeenByTheNextReadOnPostgres) {
  ScratchDatabase db;
  TestServer s(false, [&](server::ServerOptions& o) {
    o.storage = server::openPostgresStorage(db.url(), 4);
    o.readsOnWorkers = true;
  });
  s.readPostgresAt(db.url());
  everyWriteIsSeenByTheNextRead(s);
}

}  // namespace
