// cartasfc-screenshot: renders a screen of the game headless to a PNG.
//   cartasfc-screenshot --scenario menu --out docs/screenshots/menu.png
//   cartasfc-screenshot --room r_versus --frames 30 --out versus.png
//   cartasfc-screenshot --list
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "game/shell/salas.h"
#include "tools/screenshot/scenarios.h"

namespace {

int usage() {
  std::fprintf(
      stderr,
      "usage: cartasfc-screenshot [--scenario NAME] [--room r_NAME] [--frames N] --out FILE.png\n"
      "       cartasfc-screenshot --list\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string room, out, scenario;
  // A negative count means no count was given, so an explicit --frames 0 is kept and not replaced
  // by the default further down.
  int frames = -1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Captures i by reference, so taking an option's value also moves the loop past it. At the end
    // of the arguments it yields an empty string, which for --out ends in the usage text.
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--room")
      room = value();
    else if (a == "--out")
      out = value();
    else if (a == "--scenario")
      scenario = value();
    else if (a == "--frames")
      frames = std::atoi(value().c_str());
    else if (a == "--list") {
      for (const auto& s : headless::scenarios())
        std::printf("%-10s %s\n", s.name.c_str(), s.about.c_str());
      return 0;
    } else
      return usage();
  }
  if (out.empty() || (room.empty() && scenario.empty())) return usage();

  // Without a scenario, a room gets the one of the same name if there is one.
  if (scenario.empty() && room.size() > 2) {
    // Dropping the two-character prefix turns r_versus into versus. The length check above keeps
    // the looked-up name from being empty.
    if (const headless::Scenario* s = headless::findScenario(room.substr(2))) scenario = s->name;
  }
  const headless::Scenario* s = scenario.empty() ? nullptr : headless::findScenario(scenario);
  if (!scenario.empty() && !s) {
    std::fprintf(stderr, "cartasfc-screenshot: no scenario %s (see --list)\n", scenario.c_str());
    return 2;
  }
  // An explicit room overrides the scenario's own, while its hooks and frame count still apply.
  // With no room given, s cannot be null here, because the checks above have already returned.
  int target = room.empty() ? s->room : headless::roomByName(room);
  if (target < 0) {
    std::fprintf(stderr, "cartasfc-screenshot: no room %s\n", room.c_str());
    return 2;
  }
  if (frames < 0) frames = s ? s->frames : 60;

  try {
    if (!headless::initSdl()) throw std::runtime_error(SDL_GetError());
    int rc = 0;
    {
      // The inner scope destroys the game before SDL_Quit runs. Inside it, prepare must come
      // before enter, and afterEnter needs the objects that entering creates.
      headless::Game g;
      if (s && s->prepare) s->prepare(g);
      g.enter(target);
      if (s && s->afterEnter) s->afterEnter(g);
      g.frames(frames);
      if (!g.savePng(out)) {
        std::fprintf(stderr, "cartasfc-screenshot: cannot write %s: %s\n", out.c_str(),
                     SDL_GetError());
        rc = 1;
      }
    }
    SDL_Quit();
    return rc;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cartasfc-screenshot: %s\n", e.what());
    return 1;
  }
}
