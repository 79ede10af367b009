#pragma once
// The sequencer a program writes its music loops with: instruments and drums,
// melody lines in text, chords, and a Song that places notes on a grid of
// sixteenths. Every distinct (instrument, pitch, length) is rendered once and
// then pasted wherever it occurs (each held pad chord too), so a minute of
// four-part music costs a fraction of a second.
//
// The loop period is a whole number of bars with a whole number of samples
// per sixteenth, and anything sounding past the end (release tails, echoes)
// wraps round to the start, so the buffer is exactly one period of an
// endless performance and the seam is inaudible.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

#include "synth/dsp.h"

namespace platform::synth {

enum class Inst { Keys, Lead, Bass, Pad, Pluck, Stab, Arp, Saw, DriveBass };
enum class Drum { Kick, Snare, Clap, HatClosed, HatOpen, Crash };

struct Voice {
  std::vector<float> l, r;  // r empty for a mono voice
};

// One note of an instrument held for gateSec, rendered until it has died away.
Voice renderVoice(Inst inst, int midi, double gateSec, double sr);
Voice renderDrum(Drum d, double sr, std::uint64_t seed);

struct Chord {
  int root = 0;  // pitch class
  bool minor = false;
};

// "C", "F#", "Bb", "Am": a major or minor triad.
Chord chord(std::string_view name);
// Lowest instance of pitch class pc at or above lo.
int above(int pc, int lo);
// Close voicing inside one octave from lo: the chords move by common tones
// instead of jumping in parallel.
std::array<int, 3> triad(Chord c, int lo);

struct Note {
  int step;
  int len;
  int midi;
};

// A melody line in text: "E5:2 G5:2 C6:4 r:4", lengths in sixteenths. Throws
// std::logic_error when the line does not last expectSteps.
std::vector<Note> line(std::string_view text, int startStep, int expectSteps);
// Moves a note by scale steps (negative = down) within a seven-note scale.
int diatonic(int midi, int steps, std::array<int, 7> scale);

inline constexpr int kBar = 16;  // sixteenths

class Song {
 public:
  Song(double sr, double bpm, int bars);

  std::size_t stepFrames() const { return step_; }

  void note(Inst inst, int step, int len, int midi, double gain, double pan, double send = 0.0);
  // A held pad chord, panned note by note. Chords repeat bar after bar, so
  // each is summed once into one stereo voice: a third of the mixing.
  void padChord(int step, int len, const std::array<int, 3>& tones,
                const std::array<double, 3>& pans, double gain);
  void drum(Drum d, int step, double gain, double pan = 0.0);
  // Ping-pong echo of everything sent to it, wrapping round the seam.
  void echo(int delaySteps, double feedback, double wet);

  dsp::Stereo take() { return std::move(mix_); }

 private:
  std::map<std::tuple<int, int, int>, Voice>::iterator voice(Inst inst, int midi, int len);
  void place(const Voice& v, int step, double gain, double pan, bool duck, bool applyPan = true);

  double sr_;
  std::size_t step_;
  dsp::Stereo mix_;
  std::vector<float> send_;
  std::vector<float> duck_;
  std::map<std::tuple<int, int, int>, Voice> voices_;
  std::map<std::tuple<int, int, int, int>, Voice> chords_;
  std::map<Drum, Voice> drums_;
};

void addLine(Song& song, Inst inst, const std::vector<Note>& notes, double gain, double pan,
             double send, int transpose = 0);
// The line a diatonic third below, within the scale.
void addHarmony(Song& song, Inst inst, const std::vector<Note>& notes,
                const std::array<int, 7>& scale, double gain, double pan);
// One chord per bar, held, under the pump.
void addPads(Song& song, const std::vector<Chord>& chords, int fromBar, double gain);

}  // namespace platform::synth
