/*
 * Checks what screens do when the server answers with an HTTP error status. Replies are scripted
 * with respondeCon, the save is seeded with an id by guardarId, and a few frames then show whether
 * the screen moves on, waits or asks again. Statuses from 400 to 499 count as an answer and end
 * the request, while other failures leave the time limit in charge. The identity check differs: it
 * first tries once more with a new id.
 */
#include <gtest/gtest.h>

#include "game/account/verificar_identidad.h"
#include "tests/support/harness.h"

using testing_support::Harness;
using testing_support::ScriptedServer;

namespace {

// The status is captured by value because the handler runs long after this function has returned.
ScriptedServer::Handler respondeCon(int status) {
  return [status](const ScriptedServer::Request&) {
    return std::optional<ScriptedServer::Reply>(ScriptedServer::Reply{"refused\n", status, 0});
  };
}

void guardarId(Harness& h, const char* id) {
  h.ini().open("set.vkz");
  h.ini().writeString("CONFIG", "idJugador", id);
  h.ini().writeReal("CONFIG", "fb", 1);
  h.ini().close();
}

struct CasoRechazo {
  game::Sala sala;
  const char* endpoint;
};

// A refusal is the server's answer: the screens that would resend the same
// request for ever move on, as a player expects, and leave a trace of it.
TEST(Rechazo, UploadsGoOnAsOnSuccessAndFetchingScreensGoBackToTheMenu) {
  const CasoRechazo casos[] = {
      {game::r_finalizarPartido, "finalizarPartido"},
      {game::r_guardarMazo, "guardarMazo"},
      {game::r_guardarCamiseta, "guardarCamiseta"},
      {game::r_versus, "crearPartido"},
      {game::r_juegoCartas, "descargarPartido2"},
      // A purchase the server refuses (coins short, a full squad) charged nothing there.
      {game::r_abrirCofre, "cofre2"},
  };
  for (const auto& c : casos) {
    // 400 and 499 are the two ends of the refusal range, with a common status between them.
    for (int status : {400, 404, 499}) {
      SCOPED_TRACE(std::string(c.endpoint) + " " + std::to_string(status));
      Harness h;
      guardarId(h, "5753202697");
      h.server.on(c.endpoint, respondeCon(status));
      h.start(c.sala);
      h.frames(3);
      EXPECT_EQ(h.room(), game::r_menu);
      // A single request shows that the refusal was taken as final; a screen that restarted would
      // have sent a second one.
      EXPECT_EQ(h.server.requestsTo(c.endpoint).size(), 1u);
      EXPECT_TRUE(h.log.has("refused " + std::to_string(status) + ": " + c.endpoint));
    }
  }
}

TEST(Rechazo, AServerErrorOrAFailedTransferIsNoAnswerAndTheTimeLimitStillDecides) {
  // Server errors, a redirect, a number outside the HTTP range and a negative one all count as no
  // answer. The screen thus behaves as with a silent server: it waits 1500 frames and asks again
  // in frame 1501.
  for (int status : {500, 503, 302, 1007, -1}) {
    SCOPED_TRACE(status);
    Harness h;
    guardarId(h, "5753202697");
    h.server.on("crearPartido", respondeCon(status));
    h.start(game::r_versus);
    const long entrada = h.entries();
    h.frames(1500);
    EXPECT_EQ(h.room(), game::r_versus);
    EXPECT_EQ(h.entries(), entrada);
    h.frames(1);
    EXPECT_EQ(h.entries(), entrada + 1);
    EXPECT_EQ(h.server.requestsTo("crearPartido").size(), 2u);
  }
}

TEST(Rechazo, ARefusedIdIsReplacedOnceByANewOneAndTheMenuOpensWhenThatIsTaken) {
  for (game::Sala sala : {game::r_inicio, game::r_sinFacebook}) {
    SCOPED_TRACE(sala);
    Harness h;
    guardarId(h, "5753202697");
    // Only the stored id is refused, so the second request succeeds if it carries a different one.
    // The sixth field of that reply, 9000, is what the save must hold as dinero.
    h.server.on("crearIdentidad", [](const ScriptedServer::Request& r) {
      if (r.value("idJugador") == "5753202697")
        return std::optional<ScriptedServer::Reply>(ScriptedServer::Reply{"unknown\n", 404, 0});
      return std::optional<ScriptedServer::Reply>(ScriptedServer::Reply{"1|2|3|4|50|9000|", 0, 0});
    });
    h.start(sala);
    // Four frames cover the refusal, the resend and its reply; the time limit plays no part.
    h.frames(4);
    const auto envios = h.server.requestsTo("crearIdentidad");
    ASSERT_EQ(envios.size(), 2u);
    const std::string nuevo = envios[1].value("idJugador");
    EXPECT_NE(nuevo, "5753202697");
    EXPECT_TRUE(game::idJugadorValido(nuevo)) << nuevo;
    EXPECT_EQ(h.room(), game::r_menu);
    // The replacement has to reach the save, or the next start would send the refused id again.
    EXPECT_EQ(h.save().text("CONFIG", "idJugador"), nuevo);
    EXPECT_EQ(h.save().number("CONFIG", "dinero"), 9000);
    EXPECT_TRUE(h.log.has("refused 404: crearIdentidad"));
  }
}

TEST(Rechazo, AnIdCheckRefusedEvenWithANewIdWaitsForItsTimeLimitInsteadOfSpinning) {
  Harness h;
  guardarId(h, "5753202697");
  h.server.on("crearIdentidad", respondeCon(403));
  h.start(game::r_inicio);
  // The two requests are the stored id and its one replacement. Had each refusal produced another
  // id, 1400 frames would have brought many more.
  h.frames(1400);
  EXPECT_EQ(h.server.requestsTo("crearIdentidad").size(), 2u);
  EXPECT_EQ(h.room(), game::r_inicio);
  EXPECT_FALSE(h.sprites("Spr_wait").empty());
}

}  // namespace
