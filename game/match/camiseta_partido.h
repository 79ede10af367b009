#pragma once
#include "platform/types.h"

namespace game {

// A club shirt as the match objects keep it: the design index and the two
// colours already resolved through the palette.
struct camisetaPartido {
  int tipoD = 9;
  platform::Color c1{29, 180, 64};   // palette colour 4
  platform::Color c2{250, 130, 20};  // palette colour 7
};

}  // namespace game
