#include <gtest/gtest.h>

#include <filesystem>

#include "game/account/dialogo_facebook.h"
#include "platform/social/social_standin.h"
#include "tests/support/harness.h"

using platform::LoginState;
using platform::SocialStandIn;
using testing_support::Harness;

namespace {

std::string carpeta(const Harness& h, const char* sub) {
  return (std::filesystem::path(h.saveFolder()) / sub).string();
}

// Ticks exactly kFramesLogin times, so the id is read on the first frame at which the login counts
// as authorised.
std::string usuarioTrasLogin(SocialStandIn& s) {
  s.requestLogin({}, 3);
  for (int i = 0; i < SocialStandIn::kFramesLogin; ++i) s.tick();
  return s.userId();
}

TEST(SocialStandIn, OneStableUserPerDevice) {
  Harness h;  // only for its temporary folder
  SocialStandIn a(carpeta(h, "uno"));
  const std::string id = usuarioTrasLogin(a);
  ASSERT_EQ(id.size(), 16u);
  EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_NE(id[0], '0');
  SocialStandIn otraVez(carpeta(h, "uno"));
  EXPECT_EQ(usuarioTrasLogin(otraVez), id);
  SocialStandIn otro(carpeta(h, "dos"));
  EXPECT_NE(usuarioTrasLogin(otro), id);
}

TEST(SocialStandIn, LoginIsUnderWayForAWhileThenAuthorised) {
  Harness h;
  SocialStandIn s(carpeta(h, "f"));
  s.initialise();
  EXPECT_EQ(s.state(), LoginState::Idle);
  EXPECT_EQ(s.stateName(s.state()), "idle");
  EXPECT_EQ(s.userId(), "");
  s.requestLogin({}, 3);
  // Stops one tick short of kFramesLogin, leaving the tick after the loop to complete the login.
  // If a repeated request restarted the wait, that last tick would still find it in progress.
  for (int i = 1; i < SocialStandIn::kFramesLogin; ++i) {
    s.tick();
    ASSERT_EQ(s.state(), LoginState::InProgress) << i;
    s.requestLogin({}, 3);  // asking again does not start over
  }
  s.tick();
  EXPECT_EQ(s.state(), LoginState::Authorised);
  EXPECT_EQ(s.stateName(s.state()), "authorised");
  EXPECT_EQ(s.userId().size(), 16u);
}

TEST(SocialStandIn, TheProfileArrivesAFewFramesAfterItIsAskedForOnlyWhenAuthorised) {
  Harness h;
  SocialStandIn s(carpeta(h, "f"));
  auto antes = std::make_shared<platform::GraphMap>();
  s.graphRequest("me", "GET", {}, antes);
  const std::string id = usuarioTrasLogin(s);
  // Waits three times the reply delay after the login, so a request merely held back until
  // authorisation would have filled the map by now.
  for (int i = 0; i < 3 * SocialStandIn::kFramesGraph; ++i) s.tick();
  EXPECT_TRUE(antes->empty());  // asked before the login: never answered

  auto mapa = std::make_shared<platform::GraphMap>();
  s.graphRequest("me", "GET", {}, mapa);
  for (int i = 1; i < SocialStandIn::kFramesGraph; ++i) {
    s.tick();
    ASSERT_TRUE(mapa->empty()) << i;
  }
  s.tick();
  EXPECT_EQ((*mapa)["id"], id);
  EXPECT_EQ((*mapa)["first_name"], SocialStandIn::kNombre);
}

// The whole linking road with the default build's facility: the offer, the
// login, the profile, the account check and the start again with the new id.
TEST(SocialStandIn, APlayerLinksEndToEnd) {
  Harness h;
  SocialStandIn social(carpeta(h, "social"));
  platform::Services servicios{h.canvas, h.audio,  h.server, h.ini(),   h.dialog,
                               social,   h.random, h.clock,  h.effects, h.log};
  platform::Engine motor(servicios);
  game::Juego juego(motor, {"cartas.test", "abcde"});
  h.server.on("comprobarFacebook", "1|");
  h.server.on("crearIdentidad", "2|5|9|1|0|100000|");

  juego.iniciar();
  motor.frame();
  ASSERT_EQ(juego.sala(), game::r_facebook);
  // Read before the button is pressed, because linking overwrites this entry with the social id.
  const std::string primera = h.save().text("CONFIG", "idJugador").value_or("");
  auto* si = motor.find<game::botonSiFacebook>();
  ASSERT_NE(si, nullptr);
  // Press and release go in separate frames, each after a move that puts the pointer on the
  // button.
  for (auto kind : {platform::PointerEvent::Kind::Down, platform::PointerEvent::Kind::Up}) {
    motor.pointer({platform::PointerEvent::Kind::Move, si->x, si->y});
    motor.pointer({kind, si->x, si->y});
    motor.frame();
  }
  for (int i = 0; i < 600 && juego.sala() != game::r_menu; ++i) motor.frame();
  ASSERT_EQ(juego.sala(), game::r_menu);

  const std::string fb = social.userId();
  const auto* enlace = h.server.last("comprobarFacebook");
  ASSERT_NE(enlace, nullptr);
  EXPECT_EQ(enlace->value("idJugador"), primera);
  EXPECT_EQ(enlace->value("idJugadorFB"), fb);
  // A single request, already carrying the social id, shows that no identity was asked for under
  // the first id while the offer was open.
  const auto identidad = h.server.requestsTo("crearIdentidad");
  ASSERT_EQ(identidad.size(), 1u);
  EXPECT_EQ(identidad[0].value("idJugador"), fb);
  EXPECT_EQ(h.save().text("CONFIG", "idJugador"), fb);
  EXPECT_EQ(h.save().number("CONFIG", "fb"), 1);
  EXPECT_EQ(h.save().number("CONFIG", "dinero"), 100000);
  EXPECT_TRUE(h.log.has("facebook status: idle"));
  EXPECT_TRUE(h.log.has("facebook status: authorised"));
}

}  // namespace
