// The match's loop.

#include <array>
#include <vector>

#include "game/audio/musica.h"
#include "platform/synth/song.h"

namespace game {

using namespace platform::synth;

// Driving A minor at 134 BPM: i-VI-III-VII, four on the floor, an octave bass
// in eighths and a syncopated 3-3-2 hook. The bridge climbs to E major for a
// dominant pull back into the hook.
platform::dsp::Stereo musicaPartido(double sr) {
  Song song(sr, 134.0, 32);
  const std::array<int, 7> aMinor = {9, 11, 0, 2, 4, 5, 7};

  const char* a1 =
      "A4:3 C5:3 E5:2 A5:3 G5:3 E5:2 "
      "F5:3 E5:3 C5:2 A4:4 C5:4 "
      "G4:3 C5:3 E5:2 G5:3 F5:3 E5:2 "
      "D5:4 B4:4 G4:2 A4:2 B4:4";
  const char* a2 =
      "A4:3 C5:3 E5:2 A5:3 B5:3 C6:2 "
      "A5:3 G5:3 F5:2 E5:4 C5:4 "
      "E5:3 G5:3 C6:2 B5:3 G5:3 E5:2 "
      "D5:2 E5:2 G5:2 B5:2 A5:8";
  const char* b =
      "C6:4 A5:4 F5:4 A5:4 "
      "B5:4 G5:4 D5:4 G5:4 "
      "C6:6 B5:2 A5:8 "
      "E5:2 A5:2 C6:2 E6:2 D6:4 C6:4 "
      "C6:4 A5:4 F5:4 A5:4 "
      "D6:4 B5:4 G5:4 B5:4 "
      "B5:6 G#5:2 E5:8 "
      "E5:2 G#5:2 B5:2 D6:2 E6:4 r:4";

  std::vector<Chord> verse, bridge;
  for (const char* c : {"Am", "F", "C", "G", "Am", "F", "C", "G"}) verse.push_back(chord(c));
  for (const char* c : {"F", "G", "Am", "Am", "F", "G", "E", "E"}) bridge.push_back(chord(c));

  auto hook = [&](int bar) {
    auto n = line(a1, bar * kBar, 4 * kBar);
    auto m = line(a2, (bar + 4) * kBar, 4 * kBar);
    n.insert(n.end(), m.begin(), m.end());
    return n;
  };

  addLine(song, Inst::Pluck, hook(0), 0.26, 0.0, 0.3);
  auto s2 = hook(8);
  addLine(song, Inst::Saw, s2, 0.2, 0.0, 0.3);
  auto s3 = line(b, 16 * kBar, 8 * kBar);
  addLine(song, Inst::Saw, s3, 0.2, 0.0, 0.3);
  addLine(song, Inst::Pluck, s3, 0.1, 0.35, 0.0, -12);
  auto s4 = hook(24);
  addLine(song, Inst::Saw, s4, 0.2, 0.0, 0.3);
  addHarmony(song, Inst::Pluck, s4, aMinor, 0.12, -0.35);

  for (int sec = 0; sec < 4; ++sec) {
    const auto& chords = sec == 2 ? bridge : verse;
    const int from = sec * 8;
    addPads(song, chords, from, 0.07);
    for (int b8 = 0; b8 < 8; ++b8) {
      const int bar = from + b8;
      const int s0 = bar * kBar;
      const Chord c = chords[static_cast<std::size_t>(b8)];
      const int root = above(c.root, 33);
      // Octave bass in eighths.
      for (int k = 0; k < 8; ++k) {
        int nn = root + (k % 2 ? 12 : 0);
        song.note(Inst::DriveBass, s0 + 2 * k, 2, nn, k % 2 ? 0.36 : 0.46, 0.0);
      }
      // Off-beat stabs where the hook repeats.
      if (sec == 1 || sec == 3) {
        auto t = triad(c, 60);
        for (int k = 2; k < 16; k += 4) {
          for (int q = 0; q < 3; ++q) {
            song.note(Inst::Stab, s0 + k, 1, t[static_cast<std::size_t>(q)], 0.06,
                      k % 8 == 2 ? 0.4 : -0.4);
          }
        }
      }
      // Sixteenth-note arpeggio from the bridge on.
      if (sec >= 2) {
        auto t = triad(c, 69);
        const int order[] = {0, 1, 2, 1};
        for (int k = 0; k < 16; ++k) {
          int nn = t[static_cast<std::size_t>(order[k % 4])] + (k % 8 >= 4 ? 12 : 0);
          song.note(Inst::Arp, s0 + k, 1, nn, k % 4 == 0 ? 0.08 : 0.055, -0.5, 0.15);
        }
      }
      // Drums: four on the floor, backbeat, sixteenth hats with open off-beats.
      const bool last = b8 == 7;
      for (int k = 0; k < 16; k += 4) song.drum(Drum::Kick, s0 + k, 0.9);
      song.drum(Drum::Snare, s0 + 4, 0.5);
      if (!(last && sec == 3)) song.drum(Drum::Snare, s0 + 12, 0.5);
      if (sec >= 2) {
        song.drum(Drum::Clap, s0 + 4, 0.2, 0.1);
        song.drum(Drum::Clap, s0 + 12, 0.2, 0.1);
      }
      for (int k = 0; k < 16; ++k) {
        if (k % 4 == 2 && sec > 0) {
          song.drum(Drum::HatOpen, s0 + k, 0.09, 0.3);
        } else {
          song.drum(Drum::HatClosed, s0 + k, k % 2 ? 0.06 : 0.11, 0.3);
        }
      }
      if (b8 == 0) song.drum(Drum::Crash, s0, 0.25);
      if (last) {  // every section ends in a fill; the last one is longer
        int from16 = sec == 3 ? 8 : 12;
        for (int k = from16; k < 16; ++k)
          song.drum(Drum::Snare, s0 + k, 0.22 + 0.035 * (k - from16), 0.0);
      }
    }
  }
  song.echo(3, 0.3, 0.25);
  return song.take();
}

}  // namespace game
