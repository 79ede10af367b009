// Per-address budgets for guessing ids and for making accounts: a guesser is
// stopped, a real player (or a household behind one address) never is.

#include <gtest/gtest.h>

#include <thread>

#include "support.h"

using namespace testing_server;

namespace {

void throttled(server::ServerOptions& o) {
  o.unknownIdsPerMinute = 30;
  o.newAccountsPerHour = 60;
  o.unknownIdPenalty = std::chrono::milliseconds(1500);
}

TEST(Throttle, GuessingIdsIsStoppedPerAddressWhileARealPlayerPlaysOn) {
  TestServer s(false, throttled);
  Client player = s.client("127.0.0.1"), guesser = s.client("127.0.0.21");
  std::string me = newPlayerId();
  ASSERT_EQ(player.call("crearIdentidad", "idJugador=" + me).status, 200);

  // The guesser tries ids on every endpoint that reads or changes an account.
  const char* probes[] = {"organizarMazo2", "descargarCamiseta", "cartasClasificacion",
                          "partidosCasa",   "partidosFuera",     "crearPartido"};
  int notFound = 0, tooMany = 0;
  for (int i = 0; i < 40; ++i) {
    int status = guesser.call(probes[i % 6], "idJugador=" + newPlayerId()).status;
    notFound += status == 404;
    tooMany += status == 429;
  }
  // Thirty a minute, and the budget refills as time passes.
  EXPECT_GE(notFound, 30);
  EXPECT_LE(notFound, 32);
  EXPECT_EQ(notFound + tooMany, 40);
  // Throttled, the answer no longer tells a real id from a guess.
  EXPECT_EQ(guesser.call("organizarMazo2", "idJugador=" + me).status, 429);
  EXPECT_EQ(guesser.call("descargarPartido2", "idPartido=1").status, 429);

  // Meanwhile the player, from another address, plays as usual: a long
  // session of every read and a match, and never one 429.
  for (int round = 0; round < 15; ++round) {
    for (const char* e : {"organizarMazo2", "descargarCamiseta", "cartasClasificacion",
                          "partidosCasa", "partidosFuera"})
      EXPECT_EQ(player.call(e, "idJugador=" + me).status, 200) << e;
    Response m = player.call("crearPartido", "idJugador=" + me);
    ASSERT_EQ(m.status, 200);
    EXPECT_EQ(player.call("descargarPartido2", "idPartido=" + split(m.body).items.back()).status,
              200);
    EXPECT_EQ(
        player
            .call("finalizarPartido",
                  "idJugador=" + me + "&g1=1&g2=0&exp=10&resul=0&nivel=1&dinero=100&aumento=0")
            .status,
        200);
  }

  // The penalty ends.
  std::this_thread::sleep_for(std::chrono::milliseconds(1700));
  EXPECT_EQ(guesser.call("organizarMazo2", "idJugador=" + me).status, 200);
}

TEST(Throttle, NewAccountsAreBudgetedPerAddressButFindingOneIsNot) {
  TestServer s(false, throttled);
  Client household = s.client("127.0.0.31");
  std::vector<std::string> made;
  for (int i = 0; i < 10; ++i) {
    made.push_back(newPlayerId());
    EXPECT_EQ(household.call("crearIdentidad", "idJugador=" + made.back()).status, 200);
  }
  std::string extra = newPlayerId();
  EXPECT_EQ(household.call("crearIdentidad", "idJugador=" + extra).status, 429);
  EXPECT_EQ(s.scalar("SELECT COUNT(*) FROM clubs WHERE player_id = '" + extra + "'"), "0");
  // Every start of the game asks for its identity again: those are finds.
  for (int start = 0; start < 5; ++start)
    for (const auto& id : made)
      EXPECT_EQ(household.call("crearIdentidad", "idJugador=" + id).status, 200);
  EXPECT_EQ(s.client("127.0.0.32").call("crearIdentidad", "idJugador=" + extra).status, 200);
}

}  // namespace
