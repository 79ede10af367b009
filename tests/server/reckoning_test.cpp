// The server keeps the economy: a chest costs the shop's price, a sale pays
// the stored price of each card sold, and a match result earns what the
// reward rules can give for its score, whatever balance, experience or level
// a request states. Each tampered request stores the reckoned value, changes
// nothing else, and leaves one warning naming the club (never the player id);
// its copy changes nothing more and does not warn again.

#include <gtest/gtest.h>

#include <functional>

#include "support.h"

using namespace testing_server;

namespace {

// What the account holds after the request.
struct Stored {
  long long coins;
  long long exp = 0;
  int level = 1;
};

struct Tampered {
  const char* what;
  const char* endpoint;
  // Builds the request for a fresh player holding 10000 coins.
  std::function<std::string(TestServer&, const std::string& id)> request;
  int status;
  // What is stored afterwards, from the squad before the request.
  std::function<Stored(const std::vector<SquadCard>& squad)> stored;
  int cardsAdded;  // cards added (or, negative, sold)
  bool warned;
  int matchesPlayed = 0;
};
void PrintTo(const Tampered& c, std::ostream* os) { *os << c.what; }

// A save of the whole squad but its first bench card.
std::string sellFirstBench(const std::string& id, const std::vector<SquadCard>& squad,
                           long long statedCoins) {
  std::vector<SquadCard> kept;
  bool sold = false;
  for (const auto& c : squad) {
    if (!sold && !c.lineup) {
      sold = true;
      continue;
    }
    kept.push_back(c);
  }
  return squadQuery(id, kept, statedCoins);
}
// Opens a match and returns its result upload with the values given.
std::string result(const TestServer& s, const std::string& id, const std::string& values) {
  EXPECT_EQ(s.call("crearPartido", "idJugador=" + id).status, 200);
  return "idJugador=" + id + values;
}
long long firstBenchPrice(const std::vector<SquadCard>& squad) {
  for (const auto& c : squad)
    if (!c.lineup) return c.price;
  return 0;
}

const Tampered kCases[] = {
    {"a chest stating too high a balance", "cofre2",
     [](TestServer&, const std::string& id) {
       return "idJugador=" + id + "&max=15&min=10&precio=1000000000000";
     },
     200, [](const auto&) { return Stored{7500}; }, 1, true},
    {"a chest stating a price below the chest's", "cofre2",
     [](TestServer&, const std::string& id) {
       return "idJugador=" + id + "&max=15&min=10&precio=9999";
     },
     200, [](const auto&) { return Stored{7500}; }, 1, true},
    {"a level range of no chest", "cofre2",
     [](TestServer&, const std::string& id) {
       return "idJugador=" + id + "&max=45&min=10&precio=7500";
     },
     409, [](const auto&) { return Stored{10000}; }, 0, false},
    {"a chest dearer than the coins held", "cofre2",
     [](TestServer&, const std::string& id) {
       return "idJugador=" + id + "&max=45&min=40&precio=0";
     },
     409, [](const auto&) { return Stored{10000}; }, 0, false},
    {"a chest stating a negative balance", "cofre2",
     [](TestServer&, const std::string& id) {
       return "idJugador=" + id + "&max=15&min=10&precio=-2500";
     },
     400, [](const auto&) { return Stored{10000}; }, 0, false},
    {"an honest chest", "cofre2",
     [](TestServer&, const std::string& id) {
       return "idJugador=" + id + "&max=20&min=15&precio=5000";
     },
     200, [](const auto&) { return Stored{5000}; }, 1, false},
    {"a sale claiming more than the card's price", "guardarMazo",
     [](TestServer& s, const std::string& id) {
       auto squad = squadOf(s, id);
       return sellFirstBench(id, squad, 10000 + firstBenchPrice(squad) + 5000);
     },
     200, [](const auto& squad) { return Stored{10000 + firstBenchPrice(squad)}; }, -1, true},
    {"a save selling nothing that claims a fortune", "guardarMazo",
     [](TestServer& s, const std::string& id) {
       return squadQuery(id, squadOf(s, id), 1000000000000);
     },
     200, [](const auto&) { return Stored{10000}; }, 0, true},
    {"a save stating a negative balance", "guardarMazo",
     [](TestServer& s, const std::string& id) { return sellFirstBench(id, squadOf(s, id), -1); },
     400, [](const auto&) { return Stored{10000}; }, 0, false},
    {"an honest sale", "guardarMazo",
     [](TestServer& s, const std::string& id) {
       auto squad = squadOf(s, id);
       return sellFirstBench(id, squad, 10000 + firstBenchPrice(squad));
     },
     200, [](const auto& squad) { return Stored{10000 + firstBenchPrice(squad)}; }, -1, false},
    // A 2-1 win earns 300 and 20 a play: up to two attacks that scored and
    // the three or four defences that held, so 360 to 420.
    {"a result above what its score can earn", "finalizarPartido",
     [](TestServer& s, const std::string& id) {
       return result(s, id, "&g1=2&g2=1&exp=5000&resul=0&nivel=2&dinero=15000&aumento=1");
     },
     200,
     [](const auto&) {
       return Stored{10420, 420};
     },
     0, true, 1},
    {"a result below what its score earns", "finalizarPartido",
     [](TestServer& s, const std::string& id) {
       return result(s, id, "&g1=2&g2=1&exp=5&resul=0&nivel=1&dinero=10005&aumento=0");
     },
     200,
     [](const auto&) {
       return Stored{10360, 360};
     },
     0, true, 1},
    {"a gain halfway between two the score can earn", "finalizarPartido",
     [](TestServer& s, const std::string& id) {
       return result(s, id, "&g1=2&g2=1&exp=390&resul=0&nivel=1&dinero=10390&aumento=0");
     },
     200,
     [](const auto&) {
       return Stored{10380, 380};
     },
     0, true, 1},
    // Eight goals at most: every attack scoring in its turn and at its
    // roulette. An 8-0 earns 960, whatever else is stated.
    {"a score no match can give", "finalizarPartido",
     [](TestServer& s, const std::string& id) {
       return result(s, id, "&g1=40&g2=0&exp=99000&resul=0&nivel=1&dinero=109000&aumento=0");
     },
     200,
     [](const auto&) {
       return Stored{10960, 960};
     },
     0, true, 1},
    // A 0-3 loss earns 5 and 20 for each of the one to four defences that
    // held, so 25 to 85.
    {"a lost match stated as a win", "finalizarPartido",
     [](TestServer& s, const std::string& id) {
       return result(s, id, "&g1=0&g2=3&exp=340&resul=0&nivel=1&dinero=10340&aumento=0");
     },
     200,
     [](const auto&) {
       return Stored{10085, 85};
     },
     0, true, 1},
    {"a level jump", "finalizarPartido",
     [](TestServer& s, const std::string& id) {
       return result(s, id, "&g1=2&g2=1&exp=380&resul=0&nivel=45&dinero=10380&aumento=1");
     },
     200,
     [](const auto&) {
       return Stored{10380, 380};
     },
     0, true, 1},
    {"two levels at once", "finalizarPartido",
     [](TestServer& s, const std::string& id) {
       s.setClub(id, 10000, 2400, 1);
       return result(s, id, "&g1=2&g2=1&exp=0&resul=0&nivel=3&dinero=10380&aumento=1");
     },
     200,
     [](const auto&) {
       return Stored{10380, 0, 2};
     },
     0, true, 1},
    {"a result stating a negative balance", "finalizarPartido",
     [](TestServer& s, const std::string& id) {
       return result(s, id, "&g1=2&g2=1&exp=380&resul=0&nivel=1&dinero=-1&aumento=0");
     },
     400, [](const auto&) { return Stored{10000}; }, 0, false},
    {"a second result for one match", "finalizarPartido",
     [](TestServer& s, const std::string& id) {
       EXPECT_EQ(s.call("finalizarPartido", result(s, id,
                                                   "&g1=2&g2=1&exp=380&resul=0&nivel=1"
                                                   "&dinero=10380&aumento=0"))
                     .status,
                 200);
       return "idJugador=" + id + "&g1=8&g2=0&exp=1340&resul=0&nivel=1&dinero=11340&aumento=0";
     },
     200,
     [](const auto&) {
       return Stored{10380, 380};
     },
     0, false, 1},
    {"a result with no match open", "finalizarPartido",
     [](TestServer&, const std::string& id) {
       return "idJugador=" + id + "&g1=2&g2=1&exp=380&resul=0&nivel=1&dinero=10380&aumento=0";
     },
     200, [](const auto&) { return Stored{10000}; }, 0, false},
    {"an honest result", "finalizarPartido",
     [](TestServer& s, const std::string& id) {
       return result(s, id, "&g1=2&g2=1&exp=380&resul=0&nivel=1&dinero=10380&aumento=0");
     },
     200,
     [](const auto&) {
       return Stored{10380, 380};
     },
     0, false, 1},
    {"an honest level-up", "finalizarPartido",
     [](TestServer& s, const std::string& id) {
       s.setClub(id, 10000, 2400, 1);
       return result(s, id, "&g1=2&g2=1&exp=0&resul=0&nivel=2&dinero=10380&aumento=1");
     },
     200,
     [](const auto&) {
       return Stored{10380, 0, 2};
     },
     0, false, 1},
};

class Reckoning : public SharedServerSuite<Reckoning, ::testing::TestWithParam<Tampered>> {};

TEST_P(Reckoning, StoresTheServersOwnValue) {
  const Tampered& c = GetParam();
  TestServer& s = *server_;
  std::string id = newPlayerId();
  ASSERT_EQ(s.call("crearIdentidad", "idJugador=" + id).status, 200);
  auto squad = squadOf(s, id);
  std::string club = s.scalar("SELECT id FROM clubs WHERE player_id = '" + id + "'");
  auto warnings = [&] {
    int n = 0;
    for (const auto& line : s.logLines()) {
      EXPECT_EQ(line.find(id), std::string::npos) << line;
      if (line.find("reckoned") != std::string::npos &&
          line.find("club=" + club + " ") != std::string::npos)
        ++n;
    }
    return n;
  };
  auto column = [&](const char* name) {
    return std::stoll(s.scalar(std::string("SELECT ") + name + " FROM clubs WHERE id = " + club));
  };
  const Stored want = c.stored(squad);
  auto expectStored = [&] {
    EXPECT_EQ(column("coins"), want.coins);
    EXPECT_EQ(column("exp"), want.exp);
    EXPECT_EQ(column("level"), want.level);
    EXPECT_EQ(static_cast<int>(squadOf(s, id).size()) - static_cast<int>(squad.size()),
              c.cardsAdded);
    EXPECT_EQ(s.scalar("SELECT count(*) FROM matches WHERE status = 1 AND player_club = " + club),
              std::to_string(c.matchesPlayed));
    EXPECT_EQ(warnings(), c.warned ? 1 : 0);
  };

  const std::string request = c.request(s, id);
  EXPECT_EQ(s.call(c.endpoint, request).status, c.status);
  expectStored();
  // The game sends every request again after a time-out: the copy changes
  // nothing more and is not counted again.
  EXPECT_EQ(s.call(c.endpoint, request).status, c.status);
  expectStored();
  // The next start and the next match report the server's values, so a
  // drifted client is put right.
  Fields ident = split(s.call("crearIdentidad", "idJugador=" + id).body);
  EXPECT_EQ(ident.num(3), want.level);
  EXPECT_EQ(ident.num(4), want.exp);
  EXPECT_EQ(ident.num(5), want.coins);
  Fields match = split(s.call("crearPartido", "idJugador=" + id).body);
  EXPECT_EQ(match.num(10), want.exp);
  EXPECT_EQ(match.num(11), want.coins);
}

INSTANTIATE_TEST_SUITE_P(Table, Reckoning, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Tampered>& info) {
                           std::string n;
                           for (char ch : std::string(info.param.what))
                             if (std::isalnum(static_cast<unsigned char>(ch))) n += ch;
                           return n;
                         });

}  // namespace
