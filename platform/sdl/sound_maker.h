#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Somewhere other than the frame loop to make a sound, for a build that has
// no threads of its own (a browser's page: there it is a Web Worker). make()
// returns at once; `done` runs later, on the frame loop's thread, with the
// stereo 16-bit samples at `rate`, or with nothing when that sound could not
// be made. Answers may come in any order. Nothing is answered once the maker
// is destroyed.
class SoundMaker {
 public:
  using Done = std::function<void(std::optional<std::vector<std::uint8_t>>)>;
  virtual ~SoundMaker() = default;
  // False when it cannot take the sound at all (the caller makes it itself).
  virtual bool make(const std::string& name, int rate, Done done) = 0;
};

}  // namespace platform
