#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/shell/juego.h"
#include "platform/social_login.h"

namespace game {

// Polls the social login facility until the player is authorised, asking for a
// login while it is idle or failed. A refusal after a login request ends the
// attempt. Shows one status line chosen by the state found on creation.
class FacebookLogin : public Objeto {
 public:
  explicit FacebookLogin(Juego& j);
  void onCreate() override;
  void onStep() override;
  void onDraw() override;

  platform::LoginState fstatus = platform::LoginState::Idle;  // read once, on creation
  std::vector<std::string> permissions;                       // always empty

  static constexpr int kModoLogin = 3;
  static constexpr int kIntervalo = 30;  // frames between polls

 private:
  void consultar();
  long proxima_ = 0;  // frame number of the next poll
};

// Reads the profile "me" and, once it holds "id" and "first_name", records the
// link in the save file and moves on to the account check.
class nombreFacebook : public Objeto {
 public:
  explicit nombreFacebook(Juego& j);
  void onCreate() override;
  void onStep() override;

  std::shared_ptr<platform::GraphMap> respuesta;
  std::string userID;

  static constexpr int kIntervalo = 30;  // frames between checks

 private:
  void comprobar();
  long proxima_ = -1;  // frame number of the next check; -1 when checking stopped
};

// Where an attempt that can no longer succeed (a refused login, a profile
// without a name) leads: after a short pause, on as "Antes muerto" would, so the
// player is never left on a screen without any control.
class salidaSinFacebook : public Objeto {
 public:
  explicit salidaSinFacebook(Juego& j);
  void onCreate() override;
  void onAlarm(int n) override;

  static constexpr int kPausa = 90;  // frames
};

}  // namespace game
