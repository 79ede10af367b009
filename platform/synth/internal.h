#pragma once
// Interfaces between the synth's translation units; not part of the public API.

#include "synth/dsp.h"
#include "synth/synth.h"

namespace platform::synth_detail {

// Effects: each returns its buffer at the given rate, not yet mastered.
dsp::Stereo chime(double sr);
dsp::Stereo cardSwish(double sr);
dsp::Stereo coins(double sr);
dsp::Stereo summonShimmer(double sr);
dsp::Stereo fallingTone(double sr);
dsp::Stereo softTick(double sr);
dsp::Stereo whistle(double sr);
dsp::Stereo crowdCheer(double sr);

// Music: the returned buffer is one period of a loop.
dsp::Stereo menuTune(double sr);
dsp::Stereo matchTune(double sr);

struct MasterOptions {
  double peakDb = -1.0;  // target peak after limiting
  bool loop = false;     // keep it periodic: no fades, DC taken out exactly
  double drive = 0.8;    // where the loudest peak lands; the limiter's knee is at 0.8
};

Pcm master(dsp::Stereo&& buf, int sampleRate, const MasterOptions& opt);

}  // namespace platform::synth_detail
