#pragma once
// The scores of the two music loops, written with the synth's sequencer.

#include "platform/synth/dsp.h"

namespace game {

platform::dsp::Stereo musicaMenu(double sr);
platform::dsp::Stereo musicaPartido(double sr);

}  // namespace game
