#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/debug_log.h"
#include "platform/social_login.h"

// Services for runs that nobody listens to or logs in on: the screenshot tool,
// the frame benchmark, the bot.
namespace platform {

class SilentAudio : public Audio {
 public:
  void play(std::string_view, bool) override {}
  void stopAll() override {}
  bool isPlaying(std::string_view) const override { return false; }
};

// A device without a social account: the login never starts.
class NoSocialAccount : public SocialLogin {
 public:
  void initialise() override {}
  LoginState state() override { return LoginState::Idle; }
  std::string stateName(LoginState) const override { return "idle"; }
  void requestLogin(const std::vector<std::string>&, int) override {}
  void graphRequest(const std::string&, const std::string&, const GraphMap&,
                    std::shared_ptr<GraphMap>) override {}
  std::string userId() override { return {}; }
};

class SilentLog : public DebugLog {
 public:
  void trace(std::string_view) override {}
};

}  // namespace platform
