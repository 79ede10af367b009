#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/social_login.h"

namespace platform {

// Stands in for a real social login service, so that the linking road can be
// played end to end without one. The device's user is a random 16-digit id made
// once and kept in a file of the given folder, so every run of the same device
// logs in as the same user. A login request is "in progress" for a while and then
// authorised; a graph request "me" by an authorised user fills "id" and
// "first_name" a little later. Time passes only through tick(), once a frame.
class SocialStandIn : public SocialLogin {
 public:
  explicit SocialStandIn(std::string folder);

  void initialise() override {}
  LoginState state() override { return state_; }
  std::string stateName(LoginState s) const override;
  void requestLogin(const std::vector<std::string>& permissions, int mode) override;
  void graphRequest(const std::string& path, const std::string& method, const GraphMap& params,
                    std::shared_ptr<GraphMap> target) override;
  // Empty until the user is authorised, as a real service gives no id before.
  std::string userId() override;
  void tick() override;

  static constexpr int kFramesLogin = 45;
  static constexpr int kFramesGraph = 10;
  static constexpr const char* kArchivo = "social_user";
  static constexpr const char* kNombre = "Jugador";

 private:
  struct Pendiente {
    std::weak_ptr<GraphMap> target;  // an abandoned map is simply not filled
    int frames;
  };
  std::string cargarOCrearUsuario();

  std::string folder_;
  std::string user_;
  LoginState state_ = LoginState::Idle;
  int loginFrames_ = 0;
  std::vector<Pendiente> graphs_;
};

}  // namespace platform
