#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class LoginState { Authorised, Idle, Failed, Denied, InProgress };

using GraphMap = std::map<std::string, std::string>;

// The platform's social login facility. Outcomes surface only through later
// readings of state() and of the map a graph request fills.
class SocialLogin {
 public:
  virtual ~SocialLogin() = default;
  virtual void initialise() = 0;
  virtual LoginState state() = 0;
  virtual std::string stateName(LoginState s) const = 0;
  virtual void requestLogin(const std::vector<std::string>& permissions, int mode) = 0;
  virtual void graphRequest(const std::string& path, const std::string& method,
                            const GraphMap& params, std::shared_ptr<GraphMap> target) = 0;
  virtual std::string userId() = 0;
  // Called once a frame by the loop so that work "outside the loop" can advance.
  virtual void tick() {}
};

}  // namespace platform
