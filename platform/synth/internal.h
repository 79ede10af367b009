#pragma once
// Interfaces between the synth's translation units; not part of the public API.

#include "synth/dsp.h"
#include "synth/synth.h"

namespace platform::synth {

Pcm master(dsp::Stereo&& buf, int sampleRate, const MasterOptions& opt);

}  // namespace platform::synth
