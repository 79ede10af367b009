#pragma once
// The art the game's particle effects are drawn with.

#include "platform/effects.h"

namespace game {

inline platform::EffectArt arteParticulas() {
  platform::EffectArt a;
  a.rain = "Spr_particulaLluvia";
  a.snow = "Spr_particulaNieve";
  a.cloud = "Spr_particulaNube";
  a.spark = "Spr_particulaChispa";
  return a;
}

}  // namespace game
