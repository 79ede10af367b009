// The menu's loop.

#include <array>
#include <vector>

#include "game/audio/musica.h"
#include "platform/synth/song.h"

namespace game {

using namespace platform::synth;

// Bright C major at 120 BPM, I-V-vi-IV. Four sections of eight bars: the tune
// on electric piano over light drums, the tune on the lead with a counter
// arpeggio, a bridge on IV-V-iii-vi, and the tune again with a harmony.
platform::dsp::Stereo musicaMenu(double sr) {
  Song song(sr, 120.0, 32);
  const std::array<int, 7> cMajor = {0, 2, 4, 5, 7, 9, 11};

  const char* a1 =
      "E5:2 G5:2 C6:4 B5:2 G5:2 E5:4 "
      "D5:2 G5:2 B5:4 A5:2 G5:2 D5:4 "
      "C5:2 E5:2 A5:4 G5:2 E5:2 C5:2 E5:2 "
      "F5:3 E5:1 F5:2 A5:2 G5:8";
  const char* a2 =
      "E5:2 G5:2 C6:4 D6:2 C6:2 G5:4 "
      "B5:2 A5:2 G5:2 D5:2 G5:4 B5:4 "
      "A5:2 B5:2 C6:4 B5:2 A5:2 E5:4 "
      "F5:2 A5:2 C6:2 B5:2 C6:8";
  const char* b =
      "r:2 A5:2 A5:2 G5:2 A5:4 C6:4 "
      "B5:4 A5:2 G5:2 D5:8 "
      "r:2 G5:2 G5:2 F5:2 G5:4 B5:4 "
      "C6:4 B5:2 A5:2 E5:8 "
      "r:2 F5:2 A5:2 C6:2 D6:4 C6:4 "
      "B5:2 C6:2 D6:4 G5:4 B5:4 "
      "C6:6 G5:2 E5:4 G5:4 "
      "C6:10 r:6";

  std::vector<Chord> verse, bridge;
  for (const char* c : {"C", "G", "Am", "F", "C", "G", "Am", "F"}) verse.push_back(chord(c));
  for (const char* c : {"F", "G", "Em", "Am", "F", "G", "C", "C"}) bridge.push_back(chord(c));

  auto tune = [&](int bar) {
    auto n = line(a1, bar * kBar, 4 * kBar);
    auto m = line(a2, (bar + 4) * kBar, 4 * kBar);
    n.insert(n.end(), m.begin(), m.end());
    return n;
  };

  // Section 1: the tune on keys.
  addLine(song, Inst::Keys, tune(0), 0.34, 0.0, 0.25);
  // Section 2: the lead, with the keys an octave down for body.
  auto s2 = tune(8);
  addLine(song, Inst::Lead, s2, 0.24, 0.05, 0.3);
  addLine(song, Inst::Keys, s2, 0.12, -0.2, 0.0, -12);
  // Section 3: the bridge.
  auto s3 = line(b, 16 * kBar, 8 * kBar);
  addLine(song, Inst::Lead, s3, 0.24, 0.05, 0.3);
  addLine(song, Inst::Keys, s3, 0.14, 0.3, 0.1, -12);
  // Section 4: the lead with a diatonic third below on keys.
  auto s4 = tune(24);
  addLine(song, Inst::Lead, s4, 0.24, 0.05, 0.3);
  addHarmony(song, Inst::Keys, s4, cMajor, 0.16, -0.3);

  for (int sec = 0; sec < 4; ++sec) {
    const auto& chords = sec == 2 ? bridge : verse;
    const int from = sec * 8;
    addPads(song, chords, from, sec == 0 ? 0.07 : 0.085);
    for (int b8 = 0; b8 < 8; ++b8) {
      const int bar = from + b8;
      const int s0 = bar * kBar;
      const Chord c = chords[static_cast<std::size_t>(b8)];
      const int root = above(c.root, 33);
      // Bass: a bouncing root with an octave and a fifth.
      if (sec == 0) {
        song.note(Inst::Bass, s0, 6, root, 0.5, 0.0);
        song.note(Inst::Bass, s0 + 6, 2, root, 0.4, 0.0);
        song.note(Inst::Bass, s0 + 8, 8, root, 0.45, 0.0);
      } else {
        const int pattern[][3] = {{0, 3, 0}, {3, 1, 0},  {6, 2, 12},
                                  {8, 3, 0}, {11, 1, 0}, {14, 2, 7}};
        for (auto& p : pattern) song.note(Inst::Bass, s0 + p[0], p[1], root + p[2], 0.5, 0.0);
      }
      // Counter arpeggio in eighths, in the lead's second outing.
      if (sec == 1 || sec == 3) {
        auto t = triad(c, 64);
        const int order[] = {0, 1, 2, 1, 0, 1, 2, 0};
        for (int k = 0; k < 8; ++k) {
          int nn = t[static_cast<std::size_t>(order[k])] + (k == 7 ? 12 : 0);
          song.note(Inst::Pluck, s0 + 2 * k, 2, nn, k % 2 ? 0.07 : 0.09, -0.55, 0.2);
        }
      }
      // Drums.
      const bool last = bar == 31;
      song.drum(Drum::Kick, s0, 0.9);
      song.drum(Drum::Kick, s0 + 8, 0.85);
      if (sec > 0 && b8 % 2 == 1) song.drum(Drum::Kick, s0 + 10, 0.6);
      if (sec > 0) {
        song.drum(Drum::Snare, s0 + 4, 0.45);
        if (!last) song.drum(Drum::Snare, s0 + 12, 0.45);
      }
      song.drum(Drum::Clap, s0 + 4, sec == 0 ? 0.3 : 0.22, -0.1);
      song.drum(Drum::Clap, s0 + 12, sec == 0 ? 0.3 : 0.22, -0.1);
      for (int k = 0; k < 16; k += 2) {
        bool off = k % 4 == 2;
        if (sec == 2 && off) {
          song.drum(Drum::HatOpen, s0 + k, 0.1, 0.3);
        } else {
          song.drum(Drum::HatClosed, s0 + k, off ? 0.15 : 0.09, 0.3);
        }
      }
      if (sec > 0 && b8 % 4 == 3) song.drum(Drum::HatClosed, s0 + 15, 0.1, 0.3);
      if (b8 == 0) song.drum(Drum::Crash, s0, sec == 0 ? 0.18 : 0.25);
      if (last) {  // a snare run back into the top
        for (int k = 8; k < 16; ++k) song.drum(Drum::Snare, s0 + k, 0.2 + 0.04 * (k - 8), 0.0);
      }
    }
  }
  song.echo(3, 0.35, 0.28);
  return song.take();
}

}  // namespace game
