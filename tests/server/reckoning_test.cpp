// The server keeps the economy: a chest costs the shop's price and a sale
// pays the stored price of each card sold, whatever balance a request states.
// Each tampered request stores the reckoned value, changes nothing else, and
// leaves one warning naming the club (never the player id).

#include <gtest/gtest.h>

#include <functional>

#include "support.h"

using namespace testing_server;

namespace {

struct Tampered {
  const char* what;
  const char* endpoint;
  // Builds the request for a fresh player holding 10000 coins.
  std::function<std::string(const TestServer&, const std::string& id)> request;
  int status;
  // The coins stored afterwards, from the squad before the request.
  std::function<long long(const std::vector<SquadCard>& squad)> coins;
  int cardsAdded;  // cards added (or, negative, sold)
  bool warned;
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
long long firstBenchPrice(const std::vector<SquadCard>& squad) {
  for (const auto& c : squad)
    if (!c.lineup) return c.price;
  return 0;
}

const Tampered kCases[] = {
    {"a chest stating too high a balance", "cofre2",
     [](const TestServer&, const std::string& id) {
       return "idJugador=" + id + "&max=15&min=10&precio=1000000000000";
     },
     200, [](const auto&) { return 7500LL; }, 1, true},
    {"a chest stating a price below the chest's", "cofre2",
     [](const TestServer&, const std::string& id) {
       return "idJugador=" + id + "&max=15&min=10&precio=9999";
     },
     200, [](const auto&) { return 7500LL; }, 1, true},
    {"a level range of no chest", "cofre2",
     [](const TestServer&, const std::string& id) {
       return "idJugador=" + id + "&max=45&min=10&precio=7500";
     },
     409, [](const auto&) { return 10000LL; }, 0, false},
    {"a chest dearer than the coins held", "cofre2",
     [](const TestServer&, const std::string& id) {
       return "idJugador=" + id + "&max=45&min=40&precio=0";
     },
     409, [](const auto&) { return 10000LL; }, 0, false},
    {"an honest chest", "cofre2",
     [](const TestServer&, const std::string& id) {
       return "idJugador=" + id + "&max=20&min=15&precio=5000";
     },
     200, [](const auto&) { return 5000LL; }, 1, false},
    {"a sale claiming more than the card's price", "guardarMazo",
     [](const TestServer& s, const std::string& id) {
       auto squad = squadOf(s, id);
       return sellFirstBench(id, squad, 10000 + firstBenchPrice(squad) + 5000);
     },
     200, [](const auto& squad) { return 10000 + firstBenchPrice(squad); }, -1, true},
    {"a save selling nothing that claims a fortune", "guardarMazo",
     [](const TestServer& s, const std::string& id) {
       return squadQuery(id, squadOf(s, id), 1000000000000);
     },
     200, [](const auto&) { return 10000LL; }, 0, true},
    {"an honest sale", "guardarMazo",
     [](const TestServer& s, const std::string& id) {
       auto squad = squadOf(s, id);
       return sellFirstBench(id, squad, 10000 + firstBenchPrice(squad));
     },
     200, [](const auto& squad) { return 10000 + firstBenchPrice(squad); }, -1, false},
};

class Reckoning : public ::testing::TestWithParam<Tampered> {
 protected:
  static void SetUpTestSuite() { server_ = new TestServer(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  static TestServer* server_;
};
TestServer* Reckoning::server_ = nullptr;

TEST_P(Reckoning, StoresTheServersOwnValue) {
  const Tampered& c = GetParam();
  const TestServer& s = *server_;
  std::string id = newPlayerId();
  ASSERT_EQ(s.call("crearIdentidad", "idJugador=" + id).status, 200);
  auto squad = squadOf(s, id);
  std::string club = s.scalar("SELECT id FROM clubs WHERE player_id = '" + id + "'");
  auto warnings = [&] {
    int n = 0;
    for (const auto& line : s.logLines()) {
      EXPECT_EQ(line.find(id), std::string::npos) << line;
      if (line.find("reckoned") != std::string::npos && line.find("club=" + club + " ") != std::string::npos)
        ++n;
    }
    return n;
  };

  EXPECT_EQ(s.call(c.endpoint, c.request(s, id)).status, c.status);
  EXPECT_EQ(std::stoll(s.scalar("SELECT coins FROM clubs WHERE player_id = '" + id + "'")),
            c.coins(squad));
  EXPECT_EQ(static_cast<int>(squadOf(s, id).size()) - static_cast<int>(squad.size()), c.cardsAdded);
  EXPECT_EQ(warnings(), c.warned ? 1 : 0);
  // The next start reports the server's balance, so a drifted client is put right.
  EXPECT_EQ(split(s.call("crearIdentidad", "idJugador=" + id).body).num(5), c.coins(squad));
}

INSTANTIATE_TEST_SUITE_P(Table, Reckoning, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Tampered>& info) {
                           std::string n;
                           for (char ch : std::string(info.param.what))
                             if (std::isalnum(static_cast<unsigned char>(ch))) n += ch;
                           return n;
                         });

}  // namespace
