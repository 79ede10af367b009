#pragma once
#include <string_view>

namespace platform {

class Audio {
 public:
  virtual ~Audio() = default;
  virtual void play(std::string_view sound, bool loop = false) = 0;
  virtual void stopAll() = 0;
  virtual bool isPlaying(std::string_view sound) const = 0;
  // Once a frame, from the frame loop.
  virtual void tick() {}
};

}  // namespace platform
