/*
 * Plays the Facebook offer, the login, the profile read and the server's check through a Harness,
 * whose login facility and server follow a script. Each test fills the save file and scripts the
 * replies before the start, because entering a room can already send requests; it then steps
 * frames and looks at the room, the texts drawn, the requests and the keys in set.vkz. The table
 * tests build a new Harness per case, so nothing carries over. Much of the checking is about exact
 * frames, since the login and profile objects look for news only every 30 frames.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "game/account/comprobar_facebook.h"
#include "game/account/dialogo_facebook.h"
#include "game/account/facebook_login.h"
#include "tests/support/harness.h"

using platform::LoginState;
using testing_support::Harness;
using testing_support::ScriptedSocial;

namespace {

// Texts are compared whole, so a change of wording in the game has to be repeated here.
const char* kOferta =
    "Utiliza tu cuenta de FACEBOOK para recibir una RECOMPENSA inicial de 10.000 monedas. ¿Te "
    "animas?";
const char* kAviso = "Utilizar Facebook borrará tus avances actuales";
const char* kIntentando = "Intentando conectar con Facebook...";
const platform::Color kAmarillo{255, 255, 0}, kVerde{0, 255, 0};

// The offer as the identity check leaves it: the id and fb 0 in the save file.
void ofertaAbierta(Harness& h, const std::string& id = "4455") {
  // The file is written and closed before the start, so the room opens on a finished save.
  h.ini().open("set.vkz");
  h.ini().writeString("CONFIG", "idJugador", id);
  h.ini().writeReal("CONFIG", "fb", 0);
  h.ini().close();
  h.start(game::r_facebook);
}

// The button is dereferenced without a check, so call this only while the offer is open.
void aceptar(Harness& h) { h.clickOn(*h.find<game::botonSiFacebook>()); }

// Every text on screen is one the player is meant to read.
void soloTextosConocidos(const Harness& h) {
  // EXPECT rather than ASSERT, so that one run reports every unknown text.
  for (const auto& t : h.texts())
    EXPECT_TRUE(t.text == kOferta || t.text == kAviso || t.text == "Acepto" ||
                t.text == "Antes muerto" || t.text == "Conectado" || t.text == kIntentando)
        << t.text;
}

void esperaAviso(const Harness& h) {
  const auto* a = h.text(kAviso);
  // A failed ASSERT leaves only this helper; the calling test carries on, but the null pointer is
  // not used.
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->x, 512);
  EXPECT_EQ(a->y, 608);
  EXPECT_EQ(a->tint, kAmarillo);
  EXPECT_EQ(a->outline, platform::kBlack);
  EXPECT_EQ(a->outlineWidth, 2);
  EXPECT_EQ(a->font, game::kFont2);
  EXPECT_EQ(a->halign, platform::HAlign::Center);
}

TEST(OfertaFacebook, ShowsTheOfferTheWarningAndBothButtons) {
  Harness h;
  ofertaAbierta(h);
  const auto* d = h.find<game::dialogoFacebook>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(h.sprites("Spr_dialogoFacebook").size(), 1u);
  const auto* o = h.text(kOferta);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->kind, testing_support::DrawCall::Kind::Text);
  EXPECT_EQ(o->tint, platform::kBlack);
  EXPECT_EQ(o->font, game::kFuenteNombre);
  EXPECT_EQ(o->wrapWidth, 385);
  EXPECT_EQ(o->lineSep, 25);
  EXPECT_EQ(o->halign, platform::HAlign::Center);
  // The text is compared with the panel's own position, not with fixed numbers, so moving both
  // together keeps this true.
  EXPECT_EQ(o->x, d->x);
  EXPECT_EQ(o->y, d->y);
  esperaAviso(h);
  const std::pair<const char*, const char*> botones[] = {{"Acepto", "Spr_boton"},
                                                         {"Antes muerto", "Spr_botonRojo"}};
  for (const auto& [etiqueta, imagen] : botones) {
    const auto* t = h.text(etiqueta);
    ASSERT_NE(t, nullptr) << etiqueta;
    EXPECT_EQ(t->tint, platform::kWhite);
    EXPECT_EQ(t->outline, platform::kBlack);
    EXPECT_EQ(t->outlineWidth, 2);
    EXPECT_EQ(t->font, game::kFont2);
    // The size is asserted because the next check reads element 0.
    ASSERT_EQ(h.sprites(imagen).size(), 1u) << imagen;
    // Sharing the x of its sprite ties each label to its own button; swapped labels would fail
    // here.
    EXPECT_EQ(h.sprites(imagen)[0].x, t->x);
  }
  soloTextosConocidos(h);
}

TEST(OfertaFacebook, RefusingGoesOnWithoutFacebook) {
  Harness h;
  // Left without a reply, the identity request stays pending and r_sinFacebook can be looked at.
  h.server.silence("crearIdentidad");
  ofertaAbierta(h, "4455");
  h.clickOn(*h.find<game::botonNoFacebook>());
  EXPECT_EQ(h.room(), game::r_sinFacebook);
  EXPECT_EQ(h.audio.timesPlayed("sonidoBien"), 1);
  ASSERT_NE(h.server.last("crearIdentidad"), nullptr);
  EXPECT_EQ(h.server.last("crearIdentidad")->value("idJugador"), "4455");
  // Refusing must not start a login, so the facility has seen no request.
  EXPECT_EQ(h.social.loginModes.size(), 0u);
}

TEST(OfertaFacebook, AcceptingClearsTheOfferAwayButTheWarningStays) {
  Harness h;
  // While a login is under way the object just keeps polling, which holds the screen still for the
  // checks below.
  h.social.loginState = LoginState::InProgress;
  ofertaAbierta(h);
  aceptar(h);
  EXPECT_EQ(h.room(), game::r_facebook);
  EXPECT_EQ(h.audio.timesPlayed("sonidoBien"), 1);
  EXPECT_EQ(h.find<game::botonSiFacebook>(), nullptr);
  ASSERT_NE(h.find<game::FacebookLogin>(), nullptr);
  EXPECT_EQ(h.social.initialised, 1);
  // The accept button is gone, but the other two objects still exist and are merely moved out of
  // view, so their texts are still drawn, at x -2000.
  EXPECT_EQ(h.find<game::botonNoFacebook>()->x, -2000);
  EXPECT_EQ(h.find<game::dialogoFacebook>()->x, -2000);
  EXPECT_FALSE(h.shows("Acepto"));
  EXPECT_EQ(h.text(kOferta)->x, -2000);  // the offer went with its panel
  EXPECT_EQ(h.text("Antes muerto")->x, -2000);
  esperaAviso(h);
  // Nothing left to press where the buttons were.
  h.click(512 + 140, 490);
  h.click(512 - 140, 490);
  EXPECT_EQ(h.room(), game::r_facebook);
  // The count is still the 1 from accepting, so neither click at x 652 or 372 reached a button.
  EXPECT_EQ(h.audio.timesPlayed("sonidoBien"), 1);
}

// One attempt of the login object, poll by poll. After each poll: how many login
// requests the facility has seen, and what is on the screen:
// 'L' the login object still polling, 'P' the profile object, 'X' the attempt over.
struct CasoLogin {
  const char* nombre;
  LoginState inicial;
  // Runs when a login is requested and may change the state for the next poll; null leaves the
  // state as it is.
  std::function<void(ScriptedSocial&)> alPedir;
  // The first number is the total of login requests so far, not those made by that poll.
  std::vector<std::pair<int, char>> sondeos;
};

TEST(LoginFacebook, PollsEveryThirtyFramesByTheLoginState) {
  // Builds a hook that moves the facility to a given state. With idle, then authorised, poll 1
  // reads idle and asks, and the hook sets the new state; poll 2 reads it and makes the profile
  // object without asking again, hence {1, 'L'}, {1, 'P'}.
  auto pasaA = [](LoginState s) { return [s](ScriptedSocial& f) { f.loginState = s; }; };
  // Denied ends the attempt only after a login has been requested. Denied from the start, poll 1
  // still asks once and poll 2 gives up; idle and then denied, the request came from the idle
  // poll, so the first denied reading is final. Failed asks again at each poll, and a login under
  // way is left alone.
  const CasoLogin casos[] = {
      {"authorised at creation", LoginState::Authorised, nullptr, {{0, 'P'}}},
      {"idle, then authorised",
       LoginState::Idle,
       pasaA(LoginState::Authorised),
       {{1, 'L'}, {1, 'P'}}},
      {"idle, then under way",
       LoginState::Idle,
       pasaA(LoginState::InProgress),
       {{1, 'L'}, {1, 'L'}, {1, 'L'}}},
      {"failed: asked again at every poll",
       LoginState::Failed,
       nullptr,
       {{1, 'L'}, {2, 'L'}, {3, 'L'}, {4, 'L'}}},
      {"denied at the first poll, denied again", LoginState::Denied, nullptr, {{1, 'L'}, {1, 'X'}}},
      {"denied at the first poll, then authorised",
       LoginState::Denied,
       pasaA(LoginState::Authorised),
       {{1, 'L'}, {1, 'P'}}},
      {"denied after a login request",
       LoginState::Idle,
       pasaA(LoginState::Denied),
       {{1, 'L'}, {1, 'X'}}},
      {"under way all along", LoginState::InProgress, nullptr, {{0, 'L'}, {0, 'L'}, {0, 'L'}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Harness h;
    h.social.loginState = c.inicial;
    h.social.onLogin = c.alPedir;
    ofertaAbierta(h);
    // Any value but 0 serves: the check after accepting then shows that the new attempt resets it.
    h.juego.g.AskedForLogin = 7;  // whatever an earlier attempt left
    aceptar(h);
    EXPECT_EQ(h.juego.g.AskedForLogin, 0);
    // The status text follows the state at the moment of accepting, so only the case already
    // authorised there expects the green one.
    const bool conectado = c.inicial == LoginState::Authorised;
    const auto* t = h.text(conectado ? "Conectado" : kIntentando);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tint, conectado ? kVerde : platform::kWhite);
    EXPECT_EQ(t->font, game::kFont5);
    EXPECT_EQ(t->outlineWidth, 0);
    EXPECT_EQ(t->x, 512);
    EXPECT_EQ(t->y, 384);

    // Each poll writes one log line, so the number of lines tells how many polls have run.
    std::size_t trazas = 0;
    for (std::size_t n = 0; n < c.sondeos.size(); ++n) {
      const auto [pedidos, pantalla] = c.sondeos[n];
      if (n > 0) {
        // Together with the single frame below this makes 30. The first poll has no wait, as it
        // falls on the frame right after accepting.
        h.frames(29);
        EXPECT_EQ(trazas, h.log.lines.size()) << "no poll between polls";
      }
      // Read before the frame runs: the poll may request a login, whose hook changes the state,
      // while the log line names the state the poll found.
      const LoginState leido = h.social.loginState;
      h.frames(1);
      ++trazas;
      ASSERT_EQ(h.log.lines.size(), trazas) << "poll " << n + 1;
      EXPECT_EQ(h.log.lines.back(), "facebook status: " + h.social.stateName(leido));
      EXPECT_EQ(static_cast<int>(h.social.loginModes.size()), pedidos) << "poll " << n + 1;
      EXPECT_EQ(h.find<game::FacebookLogin>() != nullptr, pantalla == 'L') << "poll " << n + 1;
      EXPECT_EQ(h.find<game::nombreFacebook>() != nullptr, pantalla == 'P') << "poll " << n + 1;
      if (pantalla == 'L') {
        EXPECT_TRUE(h.shows(conectado ? "Conectado" : kIntentando));
      }
      // Once a request has been made the flag stays at 1 for the later polls too.
      if (pedidos > 0) {
        EXPECT_EQ(h.juego.g.AskedForLogin, 1);
      }
      esperaAviso(h);
      soloTextosConocidos(h);
    }
    for (int modo : h.social.loginModes) EXPECT_EQ(modo, 3);
    // The profile is requested once, as soon as the profile object exists.
    if (c.sondeos.back().second == 'P') {
      ASSERT_EQ(h.social.graphs.size(), 1u);
      EXPECT_EQ(h.social.graphs[0].path, "me");
      EXPECT_EQ(h.social.graphs[0].method, "GET");
    }
    if (c.sondeos.back().second == 'X') {
      // Given up: no status text, the warning alone, then on without Facebook.
      EXPECT_FALSE(h.shows(kIntentando));
      // An attempt that was given up never gets as far as asking for the profile.
      EXPECT_TRUE(h.social.graphs.empty());
      // One frame short of the pause and then one more: the room has to change on exactly that
      // frame, neither earlier nor later.
      h.frames(game::salidaSinFacebook::kPausa - 1);
      EXPECT_EQ(h.room(), game::r_facebook);
      esperaAviso(h);
      h.frames(1);
      EXPECT_EQ(h.room(), game::r_sinFacebook);
      // The offer's values are unchanged, so the player goes on with the old id and no link.
      EXPECT_EQ(h.save().number("CONFIG", "fb"), 0);
      EXPECT_EQ(h.save().text("CONFIG", "idJugador"), "4455");
    }
  }
}

// The profile read once the login is authorised.
struct CasoPerfil {
  const char* nombre;
  platform::GraphMap respuesta;
  int respondeTras;  // frames after the profile object is made
  // The user id the facility itself reports, which can differ from the "id" field of the reply.
  std::string usuario;
  // Whether the reply is enough to make the link and go on to r_conFacebook.
  bool enlaza;
};

// The reply only decides whether the link is made; the id that is stored comes from the facility.
// In the second case the reply says 111, yet 987654321098765 is saved and sent.
TEST(PerfilFacebook, NeedsIdAndFirstNameAndRecordsTheFacilitysUserId) {
  const CasoPerfil casos[] = {
      {"complete profile",
       {{"id", "1000200030004000"}, {"first_name", "Ana"}},
       0,
       "1000200030004000",
       true},
      {"reply id differs from the user id",
       {{"id", "111"}, {"first_name", "Ana"}},
       0,
       "987654321098765",
       true},
      {"reply late: found at the next check", {{"id", "5"}, {"first_name", "Eva"}}, 40, "5", true},
      {"more fields than needed",
       {{"id", "6"}, {"first_name", "Eva"}, {"last_name", "Gil"}},
       0,
       "6",
       true},
      {"id without first_name: stuck", {{"id", "111"}}, 0, "111", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Harness h;
    h.social.loginState = LoginState::Authorised;
    h.social.user = c.usuario;
    // Without a reply r_conFacebook stays open and idJugadorFB stays in the file, where the checks
    // below can read it; a reply would remove that key.
    h.server.silence("comprobarFacebook");
    ofertaAbierta(h, "4455");
    aceptar(h);
    h.frames(1);  // the poll makes the profile object
    ASSERT_NE(h.find<game::nombreFacebook>(), nullptr);
    ASSERT_EQ(h.social.graphs.size(), 1u);
    h.frames(c.respondeTras);
    h.social.answerGraph(c.respuesta);
    // Checks fall on the frame after creation and every 30 frames from there.
    const int espera =
        c.respondeTras == 0 ? 1 : 30 * ((c.respondeTras - 1) / 30 + 1) + 1 - c.respondeTras;
    // A reply after 40 frames misses the checks at frames 1 and 31 and is found at 61. The formula
    // gives 30 * (39 / 30 + 1) + 1 - 40 = 21, so 20 frames pass with no change and the 21st moves
    // on.
    h.frames(espera - 1);
    EXPECT_EQ(h.room(), game::r_facebook);
    h.frames(1);
    if (c.enlaza) {
      EXPECT_EQ(h.room(), game::r_conFacebook);
      auto s = h.save();
      EXPECT_EQ(s.number("CONFIG", "fb"), 1);
      EXPECT_EQ(s.text("CONFIG", "idJugadorFB"), c.usuario);
      EXPECT_FALSE(s.number("CONFIG", "idJugadorFB").has_value());  // as text
      // The player's id is not replaced yet; that happens only when the server has answered.
      EXPECT_EQ(s.text("CONFIG", "idJugador"), "4455");
      ASSERT_NE(h.server.last("comprobarFacebook"), nullptr);
      EXPECT_EQ(h.server.last("comprobarFacebook")->value("idJugadorFB"), c.usuario);
      continue;
    }
    // Stuck: checking stops, nothing is written, and the pause leads on.
    EXPECT_EQ(h.room(), game::r_facebook);
    EXPECT_FALSE(h.save().has("CONFIG", "idJugadorFB"));
    h.social.answerGraph({{"first_name", "Tarde"}});  // too late: no longer checked
    // The limit lies a few frames above the pause, so a screen that stays stuck ends the wait
    // instead of hanging the test.
    h.runUntil([&] { return h.room() != game::r_facebook; }, game::salidaSinFacebook::kPausa + 5);
    EXPECT_EQ(h.room(), game::r_sinFacebook);
    EXPECT_EQ(h.save().number("CONFIG", "fb"), 0);
    EXPECT_FALSE(h.save().has("CONFIG", "idJugadorFB"));
  }
}

TEST(PerfilFacebook, WithoutAnyReplyItKeepsCheckingAndShowsNothingNew) {
  Harness h;
  h.social.loginState = LoginState::Authorised;
  ofertaAbierta(h);
  aceptar(h);
  // Long enough for about a hundred checks, 30 frames apart.
  h.frames(3000);
  EXPECT_EQ(h.room(), game::r_facebook);
  EXPECT_NE(h.find<game::nombreFacebook>(), nullptr);
  EXPECT_EQ(h.social.graphs.size(), 1u);  // one request, checked without end
  esperaAviso(h);
  soloTextosConocidos(h);
  h.social.answerGraph({{"id", "1"}, {"first_name", "Al"}});
  // Thirty frames span a whole interval, so a check falls within them wherever the count stands.
  h.frames(30);
  EXPECT_EQ(h.room(), game::r_conFacebook);
}

// The body of the reply is not judged: success, an empty body, zero and plain words all have to
// end in the same room with the same save file.
TEST(ComprobarFacebook, SendsBothIdsAndMovesOnWhateverTheReplySays) {
  for (const char* cuerpo : {"1|", "", "0|", "error", "fin"}) {
    SCOPED_TRACE(cuerpo);
    Harness h;
    h.ini().open("set.vkz");
    h.ini().writeString("CONFIG", "idJugador", "5712202697");
    h.ini().writeReal("CONFIG", "fb", 1);
    h.ini().writeString("CONFIG", "idJugadorFB", "1000200030004000");
    h.ini().close();
    h.server.on("comprobarFacebook", cuerpo);
    // The next request is left open so that r_inicio stays in place to be examined.
    h.server.silence("crearIdentidad");
    h.start(game::r_conFacebook);
    const auto* r = h.server.last("comprobarFacebook");
    ASSERT_NE(r, nullptr);
    // The whole address is compared, which also fixes the names and order of the parameters.
    EXPECT_EQ(r->url,
              "https://cartas.test/resources/prueba/kalto/comprobarFacebook.php?valid=abcde"
              "&idJugador=5712202697&idJugadorFB=1000200030004000");
    const auto spin = h.sprites("Spr_wait");
    ASSERT_EQ(spin.size(), 1u);
    EXPECT_EQ(spin[0].y, h.find<game::comprobarFacebook>()->y);
    h.frames(1);
    EXPECT_EQ(h.room(), game::r_inicio);
    // The full check of r_inicio now asks with the Facebook user id.
    ASSERT_NE(h.server.last("crearIdentidad"), nullptr);
    EXPECT_EQ(h.server.last("crearIdentidad")->value("idJugador"), "1000200030004000");
    // The linked id has taken the place of idJugador, and its own key is gone.
    EXPECT_EQ(h.save().keys("CONFIG"), (std::vector<std::string>{"idJugador", "fb"}));
    EXPECT_EQ(h.save().text("CONFIG", "idJugador"), "1000200030004000");
    EXPECT_EQ(h.save().number("CONFIG", "fb"), 1);
    EXPECT_TRUE(h.texts().empty());
  }
}

TEST(ComprobarFacebook, WithoutAReplyTheScreenRestartsAndTheEarlierIdStays) {
  Harness h;
  h.ini().open("set.vkz");
  h.ini().writeString("CONFIG", "idJugador", "31");
  h.ini().writeReal("CONFIG", "fb", 1);
  h.ini().writeString("CONFIG", "idJugadorFB", "32");
  h.ini().close();
  h.server.silence("comprobarFacebook");
  h.start(game::r_conFacebook);
  const long entrada = h.entries();
  // The body is one that would be accepted, but the completion carries a status other than 0, so
  // it does not count as a reply.
  h.server.complete(h.server.last("comprobarFacebook")->id, 6, "1|");
  h.frames(1501);
  // The room stays the same, so only the count of entries shows that it was started again.
  EXPECT_EQ(h.entries(), entrada + 1);
  EXPECT_EQ(h.room(), game::r_conFacebook);
  ASSERT_EQ(h.server.requestsTo("comprobarFacebook").size(), 2u);
  EXPECT_EQ(h.server.last("comprobarFacebook")->value("idJugador"), "31");
  EXPECT_EQ(h.save().text("CONFIG", "idJugador"), "31");
  EXPECT_EQ(h.save().text("CONFIG", "idJugadorFB"), "32");
  EXPECT_TRUE(h.texts().empty());
}

// Covers a stop between saving the profile and the server's answer, when the file holds fb 1 and
// both ids.
TEST(EnlaceFacebook, AGameEndedAfterTheProfileKeepsTheEarlierIdWithFbOne) {
  Harness h;
  h.social.loginState = LoginState::Authorised;
  h.server.silence("comprobarFacebook");
  ofertaAbierta(h, "4455");
  aceptar(h);
  // The first frame polls the login and makes the profile object, the second is that object's
  // first check; the reply is then picked up by a later one.
  h.frames(2);
  h.social.answerGraph({{"id", "1000200030004000"}, {"first_name", "Ana"}});
  ASSERT_TRUE(h.runUntil([&] { return h.room() == game::r_conFacebook; }, 100));

  // The game closes here; the next run starts from the file on disk.
  Harness siguiente;
  // Only the save file is carried over, as a new process would know nothing else of the earlier
  // run.
  std::filesystem::copy_file(std::filesystem::path(h.saveFolder()) / "set.vkz",
                             std::filesystem::path(siguiente.saveFolder()) / "set.vkz");
  siguiente.server.silence("crearIdentidad");
  siguiente.start(game::r_inicio);
  EXPECT_EQ(siguiente.room(), game::r_inicio);  // no offer again
  ASSERT_NE(siguiente.server.last("crearIdentidad"), nullptr);
  EXPECT_EQ(siguiente.server.last("crearIdentidad")->value("idJugador"), "4455");
  // The start drops the unfinished idJugadorFB while fb stays 1, so the game goes on with the
  // earlier id.
  EXPECT_EQ(siguiente.save().keys("CONFIG"), (std::vector<std::string>{"idJugador", "fb"}));
  EXPECT_EQ(siguiente.save().number("CONFIG", "fb"), 1);
}

}  // namespace
