#pragma once
// The synth's short sounds, each a few lines of additive or filtered-noise
// synthesis that keeps its character at any sample rate. Each returns its
// buffer at the given rate, not yet mastered (see SoundRecipe).

#include "synth/dsp.h"

namespace platform::synth {

dsp::Stereo chime(double sr);          // two bright bell notes a fifth apart
dsp::Stereo cardSwish(double sr);      // a card sliding off a pile
dsp::Stereo coins(double sr);          // three coins landing
dsp::Stereo summonShimmer(double sr);  // a rising arpeggio over a rising sweep
dsp::Stereo fallingTone(double sr);    // a tired, wobbling glide down
dsp::Stereo softTick(double sr);       // 50 ms of soft knock, gentle enough to repeat fast
dsp::Stereo whistle(double sr);        // a pea whistle
dsp::Stereo crowdCheer(double sr);     // a crowd's roar with voices and claps

}  // namespace platform::synth
