#pragma once
// Sounds and music loops synthesised in memory, so a program carries no
// recorded audio. The synth knows how to make and master a sound; which sounds
// a program has, what they are called and which effect or score each one
// plays are the program's, listed in a SoundSet.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "synth/dsp.h"

namespace platform {

struct Pcm {
  int sampleRate = 44100;
  int channels = 2;
  std::vector<std::int16_t> samples;  // interleaved L, R
};

struct MasterOptions {
  double peakDb = -1.0;  // target peak after limiting
  bool loop = false;     // keep it periodic: no fades, DC taken out exactly
  double drive = 0.8;    // where the loudest peak lands; the limiter's knee is at 0.8
};

// One sound: its name, how it is rendered at a sample rate (from the effects
// in effects.h or a Song of song.h) and how it is mastered. A loop is music:
// its buffer is one period, seamless when played back to back, and a player
// keeps one music sounding at a time.
struct SoundRecipe {
  std::string_view name;
  dsp::Stereo (*make)(double sampleRate);
  MasterOptions options;
};

// A program's sounds, listed in the order they are best made in (what is
// heard first, first), with a fingerprint of the code that defines them: sounds
// kept from another fingerprint are stale.
struct SoundSet {
  std::span<const SoundRecipe> sounds;
  std::string_view fingerprint;
};

// Throws std::invalid_argument for a sample rate outside 8000..192000.
// Deterministic (same recipe and rate, same samples), no shared state: safe
// to call from any thread.
Pcm synthesize(const SoundRecipe& recipe, int sampleRate = 44100);
// The sound of that name in the set; std::invalid_argument for a name it lacks.
Pcm synthesize(const SoundSet& set, std::string_view name, int sampleRate = 44100);
std::vector<std::string> soundNames(const SoundSet& set);

// The samples as a stereo 16-bit device takes them, in the machine's byte
// order (a mono sound on both sides): what the mixer plays, what the disk
// cache keeps and what the browser's synth worker answers with.
std::vector<std::uint8_t> stereo16Bytes(const Pcm& pcm);

// Changes whenever the synth's own code does (a hash of its sources, taken
// when the build is configured): sounds kept from another fingerprint are stale.
std::string_view synthFingerprint();

}  // namespace platform
