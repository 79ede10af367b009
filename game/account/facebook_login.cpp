#include "game/account/facebook_login.h"

#include "game/shell/fuentes.h"
#include "game/shell/guardado.h"
#include "game/shell/texto.h"

namespace game {

// Polls and checks are counted in frame numbers rather than alarms: these
// objects are made in different phases of a frame (a button's release, another
// object's step), and "the next frame" must mean the next frame either way.

FacebookLogin::FacebookLogin(Juego& j) : Objeto(j) {}

void FacebookLogin::onCreate() {
  j.s.social.initialise();
  g().AskedForLogin = 0;
  fstatus = j.s.social.state();
  permissions.clear();
  proxima_ = j.eng.frameCount() + 1;
}

void FacebookLogin::onStep() {
  if (j.eng.frameCount() >= proxima_) consultar();
}

void FacebookLogin::consultar() {
  platform::SocialLogin& social = j.s.social;
  const platform::LoginState estado = social.state();
  trace("facebook status: " + social.stateName(estado));
  proxima_ = j.eng.frameCount() + kIntervalo;
  switch (estado) {
    case platform::LoginState::Authorised:
      j.crear<nombreFacebook>(x, y);
      destroy();
      return;
    case platform::LoginState::Denied:
      if (g().AskedForLogin == 1) {
        destroy();
        j.crear<salidaSinFacebook>(x, y);
        return;
      }
      [[fallthrough]];  // a refusal found before we ever asked: ask once more
    case platform::LoginState::Idle:
    case platform::LoginState::Failed:
      social.requestLogin(permissions, kModoLogin);
      g().AskedForLogin = 1;
      return;
    default:
      return;  // under way: look again later
  }
}

void FacebookLogin::onDraw() {
  platform::Canvas& c = canvas();
  centrarTexto(c);
  const bool conectado = fstatus == platform::LoginState::Authorised;
  textoColor(c, platform::kScreenWidth / 2.0f, platform::kScreenHeight / 2.0f, 0,
             conectado ? "Conectado" : "Intentando conectar con Facebook...",
             conectado ? platform::Color{0, 255, 0} : platform::kWhite, platform::kBlack, kFont5);
}

nombreFacebook::nombreFacebook(Juego& j) : Objeto(j) {}

void nombreFacebook::onCreate() {
  respuesta = std::make_shared<platform::GraphMap>();
  j.s.social.graphRequest("me", "GET", {}, respuesta);
  proxima_ = j.eng.frameCount() + 1;
}

void nombreFacebook::onStep() {
  if (proxima_ >= 0 && j.eng.frameCount() >= proxima_) comprobar();
}

void nombreFacebook::comprobar() {
  if (!respuesta->count("id")) {
    proxima_ = j.eng.frameCount() + kIntervalo;
    return;
  }
  proxima_ = -1;
  if (!respuesta->count("first_name")) {
    j.crear<salidaSinFacebook>(x, y);
    return;
  }
  // The facility's own user id, not the reply's "id": it is the one the
  // facility will vouch for on later logins.
  userID = j.s.social.userId();
  {
    Guardado s(j.s.ini);
    s.escribir(claves::config::fb, 1);
    s.escribir(claves::config::idJugadorFB, userID);
  }
  j.irA(r_conFacebook);
}

salidaSinFacebook::salidaSinFacebook(Juego& j) : Objeto(j) {}

void salidaSinFacebook::onCreate() { alarm[0] = kPausa; }

void salidaSinFacebook::onAlarm(int) { j.irA(r_sinFacebook); }

}  // namespace game
