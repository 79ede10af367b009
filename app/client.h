#pragma once
#include <functional>

namespace platform {
class Engine;
}

namespace app {

// The desktop client's whole run: window, sound, the embedded server (or the
// configured host), the game, and the outer loop until the window closes.
struct RunOptions {
  // Asked after every pass of the outer loop; false ends the run. Only the
  // start-up benchmark sets it (the game itself takes no options).
  std::function<bool(platform::Engine&)> keepRunning;
};

int play(const RunOptions& options = {});

}  // namespace app
