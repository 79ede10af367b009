#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tools/screenshot/headless_game.h"

namespace headless {

// A named state of the game worth looking at: what the save file holds, what
// the server answers, which screen opens and how long it runs before the picture.
struct Scenario {
  std::string name;
  std::string about;
  int room = -1;
  int frames = 60;
  std::function<void(Game&)> prepare;     // before the room is entered
  std::function<void(Game&)> afterEnter;  // once its objects exist, e.g. to play a few moves
};

const std::vector<Scenario>& scenarios();
const Scenario* findScenario(const std::string& name);
int roomByName(const std::string& name);

// The card faces screen: every position and frame tier, both sizes. Also what
// the benchmark's card frame draws.
void prepareCardsScreen(Game& g);
// Twenty-two full-size card faces across the screen, for the benchmark.
void drawTwentyTwoCards(platform::Canvas& c);

}  // namespace headless
