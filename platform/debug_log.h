#pragma once
#include <string_view>

namespace platform {

// The developer's debug console. Never shown to the player.
class DebugLog {
 public:
  virtual ~DebugLog() = default;
  virtual void trace(std::string_view line) = 0;
};

class StderrLog : public DebugLog {
 public:
  void trace(std::string_view line) override;
};

}  // namespace platform
