// The client resends after a time-out: every write endpoint must have one
// effect however often, and however concurrently, the same request arrives.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>

#include "cartas/server/postgres_storage.h"
#include "pg_cluster.h"
#include "support.h"

using namespace testing_server;

namespace {

struct ResendCase {
  const char* name;
  const char* endpoint;
  // Prepares a player and returns the query to send (without the access value).
  std::function<std::string(const TestServer&, const std::string& id)> prepare;
  // A number that the one effect moves, read from the database.
  std::function<std::string(const TestServer&, const std::string& id)> effect;
  std::string expectedEffect;
};

// Readable names in failure messages.
void PrintTo(const ResendCase& c, std::ostream* os) { *os << c.name; }

std::string clubOf(const std::string& id) {
  return "(SELECT id FROM clubs WHERE player_id = '" + id + "')";
}

std::string identity(const TestServer& s, const std::string& id) {
  s.call("crearIdentidad", "idJugador=" + id);
  return "idJugador=" + id;
}

// What each player's prepared squad save sells for.
std::map<std::string, long long>& soldFor() {
  static std::map<std::string, long long> sold;
  return sold;
}

const std::vector<ResendCase>& cases() {
  static const std::vector<ResendCase> all = {
      {"crearIdentidad", "crearIdentidad",
       [](const TestServer&, const std::string& id) { return "idJugador=" + id; },
       [](const TestServer& s, const std::string& id) {
         return s.scalar("SELECT count(*) FROM clubs WHERE player_id = '" + id + "'") + "/" +
                s.scalar("SELECT count(*) FROM cards WHERE club_id = " + clubOf(id));
       },
       "1/17"},
      {"comprobarFacebook", "comprobarFacebook",
       [](const TestServer& s, const std::string& id) {
         identity(s, id);
         return "idJugador=" + id + "&idJugadorFB=9" + id;
       },
       [](const TestServer& s, const std::string& id) {
         return s.scalar("SELECT count(*) FROM social_links WHERE social_id = '9" + id + "'");
       },
       "1"},
      {"crearIdentidad after a social link", "crearIdentidad",
       [](const TestServer& s, const std::string& id) {
         identity(s, id);
         s.call("comprobarFacebook", "idJugador=" + id + "&idJugadorFB=8" + id);
         return "idJugador=8" + id;
       },
       [](const TestServer& s, const std::string& id) {
         return s.scalar("SELECT coins FROM clubs WHERE player_id = '8" + id + "'");
       },
       "20000"},
      {"crearPartido", "crearPartido",
       [](const TestServer& s, const std::string& id) { return identity(s, id); },
       [](const TestServer& s, const std::string& id) {
         return s.scalar("SELECT count(*) FROM matches WHERE player_club = " + clubOf(id));
       },
       "1"},
      {"finalizarPartido", "finalizarPartido",
       [](const TestServer& s, const std::string& id) {
         identity(s, id);
         s.call("crearPartido", "idJugador=" + id);
         return "idJugador=" + id + "&g1=2&g2=1&exp=380&resul=0&nivel=1&dinero=10380&aumento=0";
       },
       [](const TestServer& s, const std::string& id) {
         return s.scalar(
                    "SELECT count(*) || '/' || sum(home_goals + away_goals) FROM matches "
                    "WHERE status = 1 AND player_club = " +
                    clubOf(id)) +
                "/" + s.scalar("SELECT coins FROM clubs WHERE player_id = '" + id + "'");
       },
       "1/3/10380"},
      {"guardarMazo", "guardarMazo",
       [](const TestServer& s, const std::string& id) {
         identity(s, id);
         auto cards = squadOf(s, id);
         std::vector<SquadCard> kept;
         int sold = 0;
         for (const auto& c : cards) {
           if (!c.lineup && sold < 3) {
             ++sold;
             soldFor()[id] += c.price;
             continue;
           }
           kept.push_back(c);
         }
         return squadQuery(id, kept, 10000 + soldFor()[id]);
       },
       [](const TestServer& s, const std::string& id) {
         // Three cards sold, each paid once.
         long long coins =
             std::stoll(s.scalar("SELECT coins FROM clubs WHERE player_id = '" + id + "'"));
         return s.scalar("SELECT count(*) FROM cards WHERE club_id = " + clubOf(id)) + "/" +
                std::to_string(coins - 10000 - soldFor()[id]);
       },
       "14/0"},
      {"cofre2", "cofre2",
       [](const TestServer& s, const std::string& id) {
         identity(s, id);
         return "idJugador=" + id + "&max=20&min=15&precio=5000";
       },
       [](const TestServer& s, const std::string& id) {
         return s.scalar("SELECT count(*) FROM cards WHERE club_id = " + clubOf(id)) + "/" +
                s.scalar("SELECT coins FROM clubs WHERE player_id = '" + id + "'");
       },
       "18/5000"},
      {"guardarCamiseta", "guardarCamiseta",
       [](const TestServer& s, const std::string& id) {
         identity(s, id);
         return "idJugador=" + id + "&d1=26&c1=3&c2=9&nombre=Los%20Tigres";
       },
       [](const TestServer& s, const std::string& id) {
         return s.scalar(
             "SELECT name || '/' || design || '/' || color1 || '/' || color2 FROM "
             "clubs WHERE player_id = '" +
             id + "'");
       },
       "Los Tigres/26/3/9"},
  };
  return all;
}

void oneAfterTheOtherHasOneEffect(const TestServer& s, const ResendCase& c) {
  std::string id = newPlayerId();
  std::string query = c.prepare(s, id);
  Response first = s.call(c.endpoint, query);
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(c.effect(s, id), c.expectedEffect);
  std::string state = s.snapshot();
  for (int i = 0; i < 3; ++i) {
    Response again = s.call(c.endpoint, query);
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, first.body);  // the same card, the same match, the same values
  }
  EXPECT_EQ(s.snapshot(), state);
}

void concurrentCopiesHaveOneEffect(const TestServer& s, const ResendCase& c) {
  std::string id = newPlayerId();
  std::string query = c.prepare(s, id);
  constexpr int kCopies = 8;
  std::vector<Response> replies(kCopies);
  std::vector<std::thread> threads;
  for (int i = 0; i < kCopies; ++i)
    threads.emplace_back([&, i] { replies[i] = s.call(c.endpoint, query); });
  for (auto& t : threads) t.join();
  for (const auto& r : replies) {
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, replies[0].body);
  }
  EXPECT_EQ(c.effect(s, id), c.expectedEffect);
  std::string state = s.snapshot();
  EXPECT_EQ(s.call(c.endpoint, query).body, replies[0].body);
  EXPECT_EQ(s.snapshot(), state);
}

class Resend : public SharedServerSuite<Resend, ::testing::TestWithParam<ResendCase>> {};

TEST_P(Resend, OneAfterTheOtherHasOneEffect) { oneAfterTheOtherHasOneEffect(*server_, GetParam()); }
TEST_P(Resend, ConcurrentCopiesHaveOneEffect) {
  concurrentCopiesHaveOneEffect(*server_, GetParam());
}

// The same on PostgreSQL, where concurrent copies race in separate
// transactions instead of queueing for one writer.
class ResendOnPostgres : public ::testing::TestWithParam<ResendCase> {
 protected:
  static void SetUpTestSuite() {
    db_ = new ScratchDatabase();
    server_ = new TestServer(false, [](server::ServerOptions& o) {
      o.storage = server::openPostgresStorage(db_->url(), 8);
      o.readsOnWorkers = true;
    });
    server_->readPostgresAt(db_->url());
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
    delete db_;
    db_ = nullptr;
  }
  static ScratchDatabase* db_;
  static TestServer* server_;
};
ScratchDatabase* ResendOnPostgres::db_ = nullptr;
TestServer* ResendOnPostgres::server_ = nullptr;

TEST_P(ResendOnPostgres, OneAfterTheOtherHasOneEffect) {
  oneAfterTheOtherHasOneEffect(*server_, GetParam());
}
TEST_P(ResendOnPostgres, ConcurrentCopiesHaveOneEffect) {
  concurrentCopiesHaveOneEffect(*server_, GetParam());
}

std::string caseName(const ::testing::TestParamInfo<ResendCase>& info) {
  std::string n;
  for (char ch : std::string(info.param.name))
    if (std::isalnum(static_cast<unsigned char>(ch))) n += ch;
  return n;
}
INSTANTIATE_TEST_SUITE_P(WriteEndpoints, ResendOnPostgres, ::testing::ValuesIn(cases()), caseName);

INSTANTIATE_TEST_SUITE_P(WriteEndpoints, Resend, ::testing::ValuesIn(cases()), caseName);

// A late copy of a squad upload must not undo what came after it: the chest
// card bought since then stays, and so do its coins.
TEST(ResendOrder, LateSquadUploadDoesNotRemoveALaterChestCard) {
  TestServer s;
  std::string id = newPlayerId();
  identity(s, id);
  std::string save = squadQuery(id, squadOf(s, id), 10000);
  ASSERT_EQ(s.call("guardarMazo", save).status, 200);
  ASSERT_EQ(s.call("cofre2", "idJugador=" + id + "&max=15&min=10&precio=7500").status, 200);
  ASSERT_EQ(s.call("guardarMazo", save).status, 200);
  EXPECT_EQ(squadOf(s, id).size(), 18u);
  EXPECT_EQ(s.scalar("SELECT coins FROM clubs WHERE player_id = '" + id + "'"), "7500");
}

// The fault measured in review: a real save with the same bytes as an
// earlier one was taken for its copy. Save; buy a chest; win a match, after
// which the balance is the first save's less the new card's sale price; sell that card;
// save again. The second save lists the same cards, flags and coins as the
// first, and must still sell the card and store the coins.
TEST(ResendOrder, ARealSaveThatRepeatsAnEarlierOneIsApplied) {
  TestServer s;
  std::string id = newPlayerId();
  identity(s, id);
  auto cards = squadOf(s, id);
  std::string save = squadQuery(id, cards, 10000);
  ASSERT_EQ(s.call("guardarMazo", save).status, 200);
  ASSERT_EQ(s.call("cofre2", "idJugador=" + id + "&max=15&min=10&precio=7500").status, 200);
  auto withChest = squadOf(s, id);
  ASSERT_EQ(withChest.size(), cards.size() + 1);
  long long salePrice = withChest.back().price;
  s.call("crearPartido", "idJugador=" + id);
  ASSERT_EQ(s.call("finalizarPartido", honestResult(s, id, 2, 0)).status, 200);
  s.setClub(id, 10000 - salePrice);
  ASSERT_EQ(s.call("guardarMazo", save).status, 200);  // the chest card sold
  auto after = squadOf(s, id);
  EXPECT_EQ(after.size(), cards.size());
  for (const auto& c : after) EXPECT_NE(c.id, withChest.back().id);
  EXPECT_EQ(s.scalar("SELECT coins FROM clubs WHERE player_id = '" + id + "'"), "10000");
}

// A copy of a result that arrives only after the next match has opened must
// not close that match with the old score.
TEST(ResendOrder, LateResultCopyDoesNotCloseTheNextMatch) {
  TestServer s;
  std::string id = newPlayerId();
  identity(s, id);
  const std::string result =
      "idJugador=" + id + "&g1=2&g2=0&exp=350&resul=0&nivel=1&dinero=10350&aumento=0";
  s.call("crearPartido", "idJugador=" + id);
  ASSERT_EQ(s.call("finalizarPartido", result).status, 200);
  Fields next = split(s.call("crearPartido", "idJugador=" + id).body);
  ASSERT_EQ(s.call("finalizarPartido", result).status, 200);
  EXPECT_EQ(s.scalar("SELECT status FROM matches WHERE id = " + next[12]), "0");
  EXPECT_EQ(s.scalar("SELECT count(*) FROM matches WHERE status = 1"), "1");
}

// The same chest bought again later, from a balance that happens to repeat,
// is a new purchase and not a resend.
TEST(ResendOrder, TheSameChestBoughtAgainLaterGivesASecondCard) {
  TestServer s;
  std::string id = newPlayerId();
  identity(s, id);
  const std::string buy = "idJugador=" + id + "&max=15&min=10&precio=7500";
  ASSERT_EQ(s.call("cofre2", buy).status, 200);
  // A match, and the coins back at exactly where the first purchase started.
  s.call("crearPartido", "idJugador=" + id);
  ASSERT_EQ(s.call("finalizarPartido", honestResult(s, id, 1, 0)).status, 200);
  s.setClub(id, 10000);
  ASSERT_EQ(s.call("cofre2", buy).status, 200);
  EXPECT_EQ(squadOf(s, id).size(), 19u);
  EXPECT_EQ(s.scalar("SELECT coins FROM clubs WHERE player_id = '" + id + "'"), "7500");
}

// A new match asked for after the squad changed uses the new lineup; the
// earlier unplayed one is dropped and never counts.
TEST(ResendOrder, NewMatchAfterASquadChangeReplacesTheOpenOne) {
  TestServer s;
  std::string id = newPlayerId();
  identity(s, id);
  Fields first = split(s.call("crearPartido", "idJugador=" + id).body);
  ASSERT_EQ(s.call("guardarMazo", squadQuery(id, squadOf(s, id), 9000)).status, 200);
  Fields second = split(s.call("crearPartido", "idJugador=" + id).body);
  EXPECT_NE(first[12], second[12]);
  EXPECT_EQ(s.scalar("SELECT count(*) FROM matches WHERE status = 0"), "1");
  ASSERT_EQ(s.call("finalizarPartido",
                   "idJugador=" + id + "&g1=1&g2=0&exp=10&resul=0&nivel=1&dinero=9100&aumento=0")
                .status,
            200);
  EXPECT_EQ(s.scalar("SELECT group_concat(id) FROM matches WHERE status = 1"), second[12]);
}

}  // namespace

namespace {

std::string coinsOf(const TestServer& s, const std::string& id) {
  return s.scalar("SELECT coins FROM clubs WHERE player_id = '" + id + "'");
}
long long coinsNum(const TestServer& s, const std::string& id) {
  return std::stoll(coinsOf(s, id));
}

std::string chestQuery(const std::string& id, int min, int max, long long balance) {
  return "idJugador=" + id + "&max=" + std::to_string(max) + "&min=" + std::to_string(min) +
         "&precio=" + std::to_string(balance);
}

// Plays a match and uploads the result an honest client sends for that score.
void playMatch(const TestServer& s, const std::string& id, int g1, int g2) {
  ASSERT_EQ(s.call("crearPartido", "idJugador=" + id).status, 200);
  ASSERT_EQ(s.call("finalizarPartido", honestResult(s, id, g1, g2)).status, 200);
}

// A save that sells the first bench card still in the squad.
std::string saleQuery(const TestServer& s, const std::string& id) {
  auto cards = squadOf(s, id);
  long long coins = coinsNum(s, id);
  std::vector<SquadCard> kept;
  bool sold = false;
  for (const auto& c : cards) {
    if (!sold && !c.lineup) {
      sold = true;
      coins += c.price;
      continue;
    }
    kept.push_back(c);
  }
  return squadQuery(id, kept, coins);
}

struct LateCase {
  const char* name;
  const char* endpoint;
  // Prepares the player and returns the request that is applied and later copied.
  std::function<std::string(const TestServer&, const std::string& id)> original;
  // Other writes of the same player between the request and its late copy.
  std::function<void(const TestServer&, const std::string& id)> between;
};
void PrintTo(const LateCase& c, std::ostream* os) { *os << c.name; }

const std::vector<LateCase>& lateCases() {
  auto chest = [](const TestServer& s, const std::string& id) {
    identity(s, id);
    return chestQuery(id, 10, 15, 7500);
  };
  auto sale = [](const TestServer& s, const std::string& id) {
    identity(s, id);
    return saleQuery(s, id);
  };
  auto result = [](const TestServer& s, const std::string& id) {
    identity(s, id);
    s.call("crearPartido", "idJugador=" + id);
    return "idJugador=" + id + "&g1=2&g2=1&exp=380&resul=0&nivel=1&dinero=10380&aumento=0";
  };
  static const std::vector<LateCase> all = {
      {"chest after another chest", "cofre2", chest,
       [](const TestServer& s, const std::string& id) {
         ASSERT_EQ(s.call("cofre2", chestQuery(id, 15, 20, 2500)).status, 200);
       }},
      {"chest after a sale", "cofre2", chest,
       [](const TestServer& s, const std::string& id) {
         ASSERT_EQ(s.call("guardarMazo", saleQuery(s, id)).status, 200);
       }},
      {"chest after a match", "cofre2", chest,
       [](const TestServer& s, const std::string& id) { playMatch(s, id, 1, 0); }},
      {"chest after a match and a sale that bring the coins above it", "cofre2", chest,
       [](const TestServer& s, const std::string& id) {
         // 7500 + three times 960 + a sale: always above the 10000 the chest
         // was bought from.
         for (int i = 0; i < 3; ++i) playMatch(s, id, 8, 0);
         ASSERT_EQ(s.call("guardarMazo", saleQuery(s, id)).status, 200);
       }},
      {"squad save after a chest", "guardarMazo", sale,
       [](const TestServer& s, const std::string& id) {
         ASSERT_EQ(s.call("cofre2", chestQuery(id, 10, 15, coinsNum(s, id) - 2500)).status, 200);
       }},
      {"squad save after a match", "guardarMazo", sale,
       [](const TestServer& s, const std::string& id) { playMatch(s, id, 1, 0); }},
      {"squad save after another sale", "guardarMazo", sale,
       [](const TestServer& s, const std::string& id) {
         ASSERT_EQ(s.call("guardarMazo", saleQuery(s, id)).status, 200);
       }},
      {"result after the next match opened", "finalizarPartido", result,
       [](const TestServer& s, const std::string& id) {
         ASSERT_EQ(s.call("crearPartido", "idJugador=" + id).status, 200);
       }},
      {"result after the next match was played and a third opened", "finalizarPartido", result,
       [](const TestServer& s, const std::string& id) {
         playMatch(s, id, 1, 1);
         ASSERT_EQ(s.call("crearPartido", "idJugador=" + id).status, 200);
       }},
      {"shirt after a chest", "guardarCamiseta",
       [](const TestServer& s, const std::string& id) {
         identity(s, id);
         return "idJugador=" + id + "&d1=26&c1=3&c2=9&nombre=Los%20Tigres";
       },
       [](const TestServer& s, const std::string& id) {
         ASSERT_EQ(s.call("cofre2", chestQuery(id, 10, 15, 7500)).status, 200);
       }},
      {"bonus after a chest", "crearIdentidad",
       [](const TestServer& s, const std::string& id) {
         identity(s, id);
         s.call("comprobarFacebook", "idJugador=" + id + "&idJugadorFB=8" + id);
         return "idJugador=8" + id;
       },
       [](const TestServer& s, const std::string& id) {
         ASSERT_EQ(s.call("cofre2", chestQuery("8" + id, 10, 15, 17500)).status, 200);
       }},
  };
  return all;
}

enum class Delay { kAtOnce, kTwoMinutes, kAfterARestart };

class LateCopy : public ::testing::TestWithParam<std::tuple<LateCase, Delay>> {};

TEST_P(LateCopy, HasNoEffect) {
  const auto& [c, delay] = GetParam();
  TestServer s;
  std::string id = newPlayerId();
  std::string query = c.original(s, id);
  Response first = s.call(c.endpoint, query);
  ASSERT_EQ(first.status, 200) << first.body;
  c.between(s, id);
  if (delay == Delay::kTwoMinutes) s.advance(std::chrono::minutes(2));
  if (delay == Delay::kAfterARestart) s.restart();
  std::string state = s.snapshot();
  Response copy = s.call(c.endpoint, query);
  EXPECT_EQ(copy.status, 200);
  // A chest copy shows the card it bought; the identity answers the account as it is now.
  if (std::string_view(c.endpoint) != "crearIdentidad") {
    EXPECT_EQ(copy.body, first.body);
  }
  EXPECT_EQ(s.snapshot(), state);
}

using LateParam = std::tuple<LateCase, Delay>;
std::string lateName(const ::testing::TestParamInfo<LateParam>& info) {
  std::string n;
  for (char ch : std::string(std::get<0>(info.param).name))
    if (std::isalnum(static_cast<unsigned char>(ch))) n += ch;
  static const char* kDelay[] = {"AtOnce", "TwoMinutesLate", "AfterARestart"};
  return n + "_" + kDelay[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(WriteEndpoints, LateCopy,
                         ::testing::Combine(::testing::ValuesIn(lateCases()),
                                            ::testing::Values(Delay::kAtOnce, Delay::kTwoMinutes,
                                                              Delay::kAfterARestart)),
                         lateName);

// Requests that repeat earlier ones but are the player's own new choices.
TEST(ResendOrder, RealRepeatsOfLineupsAndShirtsAreApplied) {
  TestServer s;
  std::string id = newPlayerId();
  identity(s, id);
  auto cards = squadOf(s, id);
  std::string first = squadQuery(id, cards, 10000);
  // The same squad with a bench card swapped in for a lineup card of its line.
  auto swapped = cards;
  for (auto& bench : swapped) {
    if (bench.lineup) continue;
    auto starter = std::find_if(swapped.begin(), swapped.end(),
                                [&](const SquadCard& c) { return c.lineup && c.pos == bench.pos; });
    if (starter == swapped.end()) continue;
    starter->lineup = 0;
    bench.lineup = 1;
    break;
  }
  ASSERT_TRUE(validLineup(swapped));
  ASSERT_EQ(s.call("guardarMazo", first).status, 200);
  ASSERT_EQ(s.call("guardarMazo", squadQuery(id, swapped, 10000)).status, 200);
  ASSERT_EQ(s.call("guardarMazo", first).status, 200);  // back to the first lineup
  auto after = squadOf(s, id);
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].lineup, cards[i].lineup);

  const std::string a = "idJugador=" + id + "&d1=1&c1=2&c2=3&nombre=Primero";
  ASSERT_EQ(s.call("guardarCamiseta", a).status, 200);
  ASSERT_EQ(s.call("guardarCamiseta", "idJugador=" + id + "&d1=4&c1=5&c2=6&nombre=Segundo").status,
            200);
  ASSERT_EQ(s.call("guardarCamiseta", a).status, 200);
  EXPECT_EQ(split(s.call("descargarCamiseta", "idJugador=" + id).body)[0], "Primero");
}

// Copies racing the player's next write: whatever the order, one effect each.
TEST(ResendOrder, CopiesRacingTheNextWriteHaveOneEffect) {
  TestServer s;
  std::string id = newPlayerId();
  identity(s, id);
  const std::string firstChest = chestQuery(id, 10, 15, 7500);
  ASSERT_EQ(s.call("cofre2", firstChest).status, 200);
  std::vector<std::thread> threads;
  for (int i = 0; i < 6; ++i) threads.emplace_back([&] { s.call("cofre2", firstChest); });
  threads.emplace_back(
      [&] { EXPECT_EQ(s.call("cofre2", chestQuery(id, 15, 20, 2500)).status, 200); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(squadOf(s, id).size(), 19u);
  EXPECT_EQ(coinsOf(s, id), "2500");

  // A sale's copies racing a chest bought after it: the chest card stays.
  const std::string sale = saleQuery(s, id);
  ASSERT_EQ(s.call("guardarMazo", sale).status, 200);
  long long coins = coinsNum(s, id);
  threads.clear();
  for (int i = 0; i < 6; ++i) threads.emplace_back([&] { s.call("guardarMazo", sale); });
  threads.emplace_back(
      [&] { EXPECT_EQ(s.call("cofre2", chestQuery(id, 10, 15, coins - 2500)).status, 200); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(squadOf(s, id).size(), 19u);
  EXPECT_EQ(coinsNum(s, id), coins - 2500);
}

}  // namespace
