/*
 * Checks what the game sends to the server when a match ends, and what the screens do with the
 * reply. Each test prepares the save file or the scripted server, starts a room and compares the
 * recorded request with the expected list of pairs. The analysis room reckons the reward and sends
 * a first copy, and its exit button leads to the upload room, which sends the totals again from
 * the save file. Values therefore have to be saved before h.start.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/match/analisis.h"
#include "game/match/finalizar_partido.h"
#include "tests/support/harness.h"

using testing_support::Harness;

namespace {

using Consulta = std::vector<std::pair<std::string, std::string>>;

// Writes just the keys it is given, so a key left out falls back to the game's default. A null id
// leaves idJugador unwritten. The id is saved as text because a double could not hold its longer
// forms exactly.
void guardar(Harness& h, const std::map<std::string, double>& config,
             const std::map<std::string, double>& part, const char* id) {
  h.ini().open("set.vkz");
  if (id) h.ini().writeString("CONFIG", "idJugador", id);
  for (const auto& [k, x] : config) h.ini().writeReal("CONFIG", k, x);
  for (const auto& [k, x] : part) h.ini().writeReal("PART", k, x);
  h.ini().close();
}

}  // namespace

// The saved gf and gc travel as g1 and g2, and the other keys keep their names. Queries are
// compared as vectors, so the order of the pairs counts too.
TEST(Subida, TheResultGoesUpKeyForKeyFromTheSaveFile) {
  struct Caso {
    const char* que;
    // Null stands for no saved id: the query then carries 123456, with a 5 - 2 score and zeros for
    // the rest.
    const char* id;
    // The third row covers the number format: 2.5 rounds to 3, -0.0 loses its sign, 2147483948
    // passes 32 bits unharmed and 1e20 is held at the 64-bit maximum, 9223372036854775807.
    std::map<std::string, double> config, part;
    Consulta esperada;
  } casos[] = {
      {"saved values",
       "5753202697004",
       {{"exp", 0}, {"dinero", 1650}, {"nivel", 3}},
       {{"gf", 5}, {"gc", 2}, {"resul", 0}, {"aumento", 1}},
       {{"valid", "abcde"},
        {"idJugador", "5753202697004"},
        {"g1", "5"},
        {"g2", "2"},
        {"exp", "0"},
        {"resul", "0"},
        {"nivel", "3"},
        {"dinero", "1650"},
        {"aumento", "1"}}},
      {"a loss",
       "42",
       {{"exp", 145}, {"dinero", 45}, {"nivel", 1}},
       {{"gf", 1}, {"gc", 3}, {"resul", 2}, {"aumento", 0}},
       {{"valid", "abcde"},
        {"idJugador", "42"},
        {"g1", "1"},
        {"g2", "3"},
        {"exp", "145"},
        {"resul", "2"},
        {"nivel", "1"},
        {"dinero", "45"},
        {"aumento", "0"}}},
      {"every number goes as a plain whole decimal, in 64 bits",
       "12345678901234567890",
       {{"exp", 2147483948.0}, {"dinero", 1e20}, {"nivel", 2.5}},
       {{"gf", 2.5}, {"gc", -0.0}, {"resul", 1}, {"aumento", 0}},
       {{"valid", "abcde"},
        {"idJugador", "12345678901234567890"},
        {"g1", "3"},
        {"g2", "0"},
        {"exp", "2147483948"},
        {"resul", "1"},
        {"nivel", "3"},
        {"dinero", "9223372036854775807"},
        {"aumento", "0"}}},
      {"nothing saved: the result screen's defaults",
       nullptr,
       {},
       {},
       {{"valid", "abcde"},
        {"idJugador", "123456"},
        {"g1", "5"},
        {"g2", "2"},
        {"exp", "0"},
        {"resul", "0"},
        {"nivel", "0"},
        {"dinero", "0"},
        {"aumento", "0"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    Harness h;
    // Without a reply the room stays open, so the waiting picture can still be checked; an answer
    // would lead to the menu.
    h.server.silence("finalizarPartido");
    guardar(h, c.config, c.part, c.id);
    h.start(game::r_finalizarPartido);
    const auto* r = h.server.last("finalizarPartido");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->query, c.esperada);
    EXPECT_FALSE(h.sprites("Spr_wait").empty());
  }
}

TEST(Subida, AnyReplyLeadsBackToTheMenu) {
  // An empty body, a normal one and nonsense give the same result: the text of the reply is not
  // what decides.
  for (const char* cuerpo : {"", "ok|", "cualquier cosa"}) {
    Harness h;
    h.server.on("finalizarPartido", cuerpo);
    h.start(game::r_finalizarPartido);
    h.frames(2);
    EXPECT_EQ(h.room(), game::r_menu) << "reply '" << cuerpo << "'";
  }
}

TEST(Subida, WithoutASuccessTheScreenStartsAgainAndSendsTheSameValues) {
  Harness h;
  guardar(h, {{"exp", 10}, {"dinero", 20}, {"nivel", 2}}, {{"gf", 3}, {"gc", 3}, {"resul", 1}},
          "77");
  h.server.on("finalizarPartido", [](const testing_support::ScriptedServer::Request&) {
    return std::optional<testing_support::ScriptedServer::Reply>(
        testing_support::ScriptedServer::Reply{"", 7, 0});  // failed
  });
  h.start(game::r_finalizarPartido);
  h.frames(1500);
  // After 1500 frames nothing has been resent. The next frame restarts the same room, which shows
  // only as a second request, since the room's name does not change.
  EXPECT_EQ(h.server.requestsTo("finalizarPartido").size(), 1u);
  EXPECT_EQ(h.room(), game::r_finalizarPartido);
  h.frames(1);
  const auto envios = h.server.requestsTo("finalizarPartido");
  ASSERT_EQ(envios.size(), 2u);
  EXPECT_EQ(envios[1].query, envios[0].query);
}

TEST(Subida, TheServerReceivesTheTotalsAfterTheReward) {
  // The analysis of the worked example, its exit, then the upload.
  Harness h;
  h.server.silence("finalizarPartido");
  guardar(h, {{"exp", 4800}, {"dinero", 1000}, {"nivel", 2}},
          {{"ataque", 3}, {"defensa", 2}, {"gf", 5}, {"gc", 2}}, "9001");
  h.start(game::r_analisis);
  h.clickOn(*h.find<game::botonSalirAnalisis>());
  ASSERT_EQ(h.room(), game::r_finalizarPartido);
  // The analysis has already sent a copy by now, so last() picks the request made by the upload
  // room.
  const auto* r = h.server.last("finalizarPartido");
  ASSERT_NE(r, nullptr);
  // The reward adds 650 coins to 1000. The level rises from 2 to 3, which sets exp to 0 and
  // aumento to 1.
  const Consulta esperada{{"valid", "abcde"}, {"idJugador", "9001"}, {"g1", "5"},
                          {"g2", "2"},        {"exp", "0"},          {"resul", "0"},
                          {"nivel", "3"},     {"dinero", "1650"},    {"aumento", "1"}};
  EXPECT_EQ(r->query, esperada);
}

TEST(Subida, TheRewardGoesUpAsSoonAsItIsReckonedAndAgainFromTheResultScreen) {
  Harness h;
  h.server.silence("finalizarPartido");
  guardar(h, {{"exp", 4800}, {"dinero", 1000}, {"nivel", 2}},
          {{"ataque", 3}, {"defensa", 2}, {"gf", 5}, {"gc", 2}}, "9001");
  h.start(game::r_analisis);
  // Closed here, the game has already sent what the screen is about to show.
  const Consulta esperada{{"valid", "abcde"}, {"idJugador", "9001"}, {"g1", "5"},
                          {"g2", "2"},        {"exp", "0"},          {"resul", "0"},
                          {"nivel", "3"},     {"dinero", "1650"},    {"aumento", "1"}};
  ASSERT_EQ(h.server.requestsTo("finalizarPartido").size(), 1u);
  EXPECT_EQ(h.server.last("finalizarPartido")->query, esperada);
  EXPECT_EQ(h.room(), game::r_analisis);
  // Nothing waits for that copy: the screen plays out and stays.
  h.frames(400);
  // The silent server gives no answer to the first copy, and the room neither leaves nor sends it
  // again while it waits for the player.
  EXPECT_EQ(h.room(), game::r_analisis);
  EXPECT_EQ(h.server.requestsTo("finalizarPartido").size(), 1u);
  h.clickOn(*h.find<game::botonSalirAnalisis>());
  const auto envios = h.server.requestsTo("finalizarPartido");
  ASSERT_EQ(envios.size(), 2u);
  // Both requests carry totals, not amounts to add, so they must be identical.
  EXPECT_EQ(envios[1].query, esperada);
}

TEST(Subida, CoinsAndExperiencePastThirtyTwoBitsAreShownAndSentWhole) {
  Harness h;
  h.server.silence("finalizarPartido");
  // Both sums pass 2147483647: 2147483600 + 650 coins and 2147483000 + 650 experience. The level
  // is high enough for this experience not to raise it; a rise would set exp to 0 and hide the
  // sum.
  guardar(h, {{"exp", 2147483000}, {"dinero", 2147483600}, {"nivel", 900000}},
          {{"ataque", 3}, {"defensa", 2}, {"gf", 5}, {"gc", 2}}, "9001");
  h.start(game::r_analisis);
  EXPECT_TRUE(h.shows("2147483600"));
  h.frames(120 + 65);
  EXPECT_TRUE(h.shows("2147484250"));  // 2147483600 + 650, counted up
  // The exit button is not pressed here, so this is the copy sent by the analysis itself.
  const auto* r = h.server.last("finalizarPartido");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->value("dinero"), "2147484250");
  EXPECT_EQ(r->value("exp"), "2147483650");
  EXPECT_EQ(r->value("nivel"), "900000");
}
