// The instruments, the drums and the sequencer's workings (see song.h). The
// synth is built optimised in every configuration, so all of it lives here,
// out of line, and the scores that call it cost nothing however they are built.

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string_view>
#include <tuple>

#include "synth/internal.h"
#include "synth/song.h"

namespace platform::synth {

using dsp::Stereo;

namespace {

// ---------------------------------------------------------------- voices

constexpr double cents(double c) { return c / 1200.0; }

double detune(double f, double c) { return f * std::pow(2.0, cents(c)); }

// Renders until the envelope has died away (or a safety cap).
template <typename Sample>
std::vector<float> runVoice(dsp::Adsr env, double sr, double gateSec, double maxTail,
                            Sample&& sample) {
  std::vector<float> out;
  // Only a ceiling: the envelope normally ends the loop first. A bass note released from 0.75
  // needs ln(750)/6.9 * 0.06 s, about 58 ms, to fall below 1e-3, well inside its 0.5 s tail.
  const std::size_t cap = static_cast<std::size_t>((gateSec + maxTail) * sr);
  out.reserve(cap);
  for (std::size_t i = 0; i < cap; ++i) {
    double e = env.next();
    out.push_back(static_cast<float>(sample(i, static_cast<double>(i) / sr) * e));
    if (env.finished()) break;
  }
  return out;
}

}  // namespace

Voice renderVoice(Inst inst, int midi, double gateSec, double sr) {
  const double f = dsp::midiToHz(midi);
  const double df = f / sr;  // phase step per sample, in cycles
  const std::size_t gateN = static_cast<std::size_t>(gateSec * sr);
  Voice v;
  switch (inst) {
    case Inst::Keys: {  // two-operator FM, the classic electric piano tine
      double pc = 0.0, pt = 0.0;
      const double tineF = f * 14.0;
      // The tine sits at 14 times the fundamental and is dropped where it would near Nyquist. At
      // 44100 Hz the limit is 19845 Hz, so MIDI 89 (tine about 19557 Hz) keeps it and MIDI 90
      // loses it.
      const bool tine = tineF < 0.45 * sr;
      const double dTine = tineF / sr;
      // Exponentials as running products: std::exp per sample was the
      // single largest cost of a tune on keys.
      const double indexMul = std::exp(-1.0 / (0.18 * sr)), tineMul = std::exp(-1.0 / (0.015 * sr));
      double index = 1.1, tineAmp = 0.12;
      v.l = runVoice(dsp::Adsr(0.002, 0.7, 0.25, 0.25, sr, gateN), sr, gateSec, 1.0,
                     [&](std::size_t, double) {
                       // Carrier and modulator share one phase, a 1:1 ratio. The modulation depth
                       // starts at (0.25 + 1.1) * 0.16 = 0.216 cycles and settles towards 0.04, so
                       // the note is bright when struck and mellows as it rings.
                       double y = dsp::sinCycles(pc + (0.25 + index) * 0.16 * dsp::sinCycles(pc));
                       // The tine falls from 0.12 to 1e-4 in about 0.11 s; after that the lookup
                       // is skipped for the rest of the note.
                       if (tine && tineAmp > 1e-4) {
                         y += tineAmp * dsp::sinCycles(pt);
                         pt += dTine;
                         tineAmp *= tineMul;
                       }
                       pc += df;
                       index *= indexMul;
                       return y;
                     });
      break;
    }
    case Inst::Lead: {  // square and saw through an enveloped low-pass, late vibrato
      dsp::Osc a, b;
      dsp::Svf lp;
      v.l = runVoice(dsp::Adsr(0.006, 0.25, 0.65, 0.15, sr, gateN), sr, gateSec, 1.0,
                     [&](std::size_t i, double t) {
                       // Vibrato depth is zero until 0.18 s, then grows to its full 0.4% (about 7
                       // cents) at 0.38 s, so short notes stay steady.
                       double vib = 1.0 + 0.004 * std::min(1.0, std::max(0.0, (t - 0.18) / 0.2)) *
                                              dsp::sinCycles(5.5 * t);
                       double dt = df * vib;
                       // set() needs a tan and the sweep an exp, so the cutoff moves only every 16
                       // samples. Sample 0 passes the test, which matters: an Svf with its default
                       // coefficients outputs a silent low-pass.
                       if (i % 16 == 0) lp.set(1300.0 + 3000.0 * std::exp(-t / 0.12), 0.9, sr);
                       return lp.lp(0.55 * a.square(dt) + 0.45 * b.saw(dt * 1.003));
                     });
      break;
    }
    case Inst::Saw: {  // a driving lead: detuned saws split left and right, brighter and harder
      // Each side has its own oscillators and filter but the same envelope, and the envelope alone
      // decides the length, so both sides come out equally long. The mixing code relies on that,
      // as it takes the length from the left.
      for (int side = 0; side < 2; ++side) {
        dsp::Osc a, c;
        a.phase = side ? 0.4 : 0.0;
        const double spread = side ? 1.004 : 0.996;
        dsp::Svf lp;
        auto out = runVoice(dsp::Adsr(0.004, 0.3, 0.7, 0.12, sr, gateN), sr, gateSec, 1.0,
                            [&](std::size_t i, double t) {
                              double vib =
                                  1.0 + 0.005 * std::min(1.0, std::max(0.0, (t - 0.15) / 0.2)) *
                                            dsp::sinCycles(6.0 * t);
                              double dt = df * vib;
                              if (i % 16 == 0)
                                lp.set(2200.0 + 2500.0 * std::exp(-t / 0.1), 1.1, sr);
                              // The square runs at half the note's frequency, an octave below, and
                              // takes no part in the detuning, so the low end stays the same on
                              // both sides.
                              return lp.lp(0.6 * a.saw(dt * spread) + 0.3 * c.square(dt * 0.5));
                            });
        (side ? v.r : v.l) = std::move(out);
      }
      break;
    }
    case Inst::Bass: {  // round: saw plus sine, closing low-pass
      dsp::Osc a, s;
      dsp::Svf lp;
      v.l = runVoice(dsp::Adsr(0.004, 0.2, 0.75, 0.06, sr, gateN), sr, gateSec, 0.5,
                     [&](std::size_t i, double t) {
                       if (i % 16 == 0) lp.set(280.0 + 900.0 * std::exp(-t / 0.08), 1.1, sr);
                       // The sine is added after the filter, so the fundamental keeps its weight
                       // while the cutoff closes from 1180 Hz towards 280 Hz.
                       return lp.lp(0.6 * a.saw(df)) + 0.6 * s.sine(df);
                     });
      break;
    }
    case Inst::DriveBass: {  // for driving tunes: resonant and punchy, short decay
      dsp::Osc a, b, s;
      dsp::Svf lp;
      const double db = detune(f, 7) / sr;
      v.l = runVoice(dsp::Adsr(0.003, 0.12, 0.6, 0.05, sr, gateN), sr, gateSec, 0.5,
                     [&](std::size_t i, double t) {
                       if (i % 16 == 0) lp.set(260.0 + 1700.0 * std::exp(-t / 0.06), 1.6, sr);
                       return lp.lp(0.45 * a.saw(df) + 0.35 * b.square(db)) + 0.5 * s.sine(df);
                     });
      break;
    }
    case Inst::Pad: {  // four detuned saws, two per side, gently filtered
      for (int side = 0; side < 2; ++side) {
        dsp::Osc a, b;
        // Staggered start phases keep the four saws from jumping together at the onset.
        a.phase = side ? 0.31 : 0.0;
        b.phase = side ? 0.77 : 0.5;
        // The detunings mirror each other: -8 and +4 cents on the left, +8 and -4 on the right, so
        // the pair as a whole stays centred on the note.
        const double da = detune(f, side ? 8.0 : -8.0) / sr;
        const double db = detune(f, side ? -4.0 : 4.0) / sr;
        dsp::Svf lp;
        // The cutoff never moves, so one call before the loop is enough.
        lp.set(1500.0, 0.7, sr);
        auto out =
            runVoice(dsp::Adsr(0.25, 0.8, 0.8, 0.9, sr, gateN), sr, gateSec, 1.5,
                     [&](std::size_t, double) { return lp.lp(0.5 * a.saw(da) + 0.5 * b.saw(db)); });
        (side ? v.r : v.l) = std::move(out);
      }
      // Later code indexes the right side by the left side's length, so the two must match.
      if (v.l.size() != v.r.size()) v.r.resize(v.l.size(), 0.0f);
      break;
    }
    case Inst::Pluck:
    case Inst::Arp: {  // short square pluck (counter-lines and arpeggios)
      dsp::Osc a, b;
      dsp::Svf lp;
      // Both instruments share this patch; Arp roughly halves the decay, the sustain and the
      // filter's closing time so fast runs stay separate.
      const bool arp = inst == Inst::Arp;
      const double db = detune(f, 5) / sr;
      v.l = runVoice(dsp::Adsr(0.002, arp ? 0.09 : 0.18, arp ? 0.15 : 0.3, 0.08, sr, gateN), sr,
                     gateSec, 0.5, [&](std::size_t i, double t) {
                       if (i % 16 == 0)
                         lp.set(700.0 + 2600.0 * std::exp(-t / (arp ? 0.04 : 0.07)), 1.0, sr);
                       return lp.lp(0.6 * a.square(df) + 0.4 * b.saw(db));
                     });
      break;
    }
    case Inst::Stab: {  // off-beat chord stabs
      dsp::Osc a, b;
      dsp::Svf lp;
      const double da = detune(f, -6) / sr, db = detune(f, 6) / sr;
      // With zero sustain the stab dies away at a 0.1 s time constant even while held. The voice
      // still runs until its gate closes, because finished() needs the release to have begun.
      v.l = runVoice(dsp::Adsr(0.002, 0.1, 0.0, 0.08, sr, gateN), sr, gateSec, 0.4,
                     [&](std::size_t i, double t) {
                       if (i % 16 == 0) lp.set(600.0 + 3000.0 * std::exp(-t / 0.05), 1.2, sr);
                       return lp.lp(0.5 * a.saw(da) + 0.5 * b.saw(db));
                     });
      break;
    }
  }
  return v;
}

// Drums have fixed lengths and no gate. The seed fixes all the noise, and one generator serves the
// whole call, so changing the number or order of rng draws changes the sound.
Voice renderDrum(Drum d, double sr, std::uint64_t seed) {
  dsp::Rng rng(seed);
  Voice v;
  auto make = [&](double len, auto&& sample) {
    std::vector<float> out(static_cast<std::size_t>(len * sr));
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] = static_cast<float>(sample(static_cast<double>(i) / sr));
    // Fade the last few milliseconds so a cut tail never clicks.
    const std::size_t fade = std::min(out.size(), static_cast<std::size_t>(0.005 * sr));
    // Counts back from the end: the last sample is multiplied by 0 and the gain rises to nearly 1
    // at the start of the fade.
    for (std::size_t i = 0; i < fade; ++i)
      out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    return out;
  };
  switch (d) {
    case Drum::Kick: {  // sine swept down from ~160 Hz, a little click, soft saturation
      double phase = 0.0;
      dsp::OnePole lp;
      lp.setLowpass(3000.0, sr);
      v.l = make(0.45, [&](double t) {
        double f = 48.0 + 110.0 * std::exp(-t / 0.035);
        // Phase is accumulated step by step because f keeps changing; multiplying f by t would
        // give the wrong pitch during the sweep.
        phase += f / sr;
        double body = dsp::sinCycles(phase) * std::exp(-t / 0.3) * std::min(1.0, t / 0.001);
        double click = 0.3 * lp.lp(rng.white()) * std::exp(-t / 0.003);
        // Dividing by tanh(1.6) maps an input of 1 back to 1. Louder input is squeezed: 1.3 comes
        // out near 1.05, and nothing can exceed about 1.085.
        return std::tanh(1.6 * (body + click)) / std::tanh(1.6);
      });
      break;
    }
    case Drum::Snare: {  // a short 185 Hz tone under high-passed noise
      double phase = 0.0;
      dsp::Svf hp;
      hp.set(1500.0, 0.8, sr);
      v.l = make(0.3, [&](double t) {
        phase += (185.0 + 40.0 * std::exp(-t / 0.01)) / sr;
        double tone = 0.55 * dsp::sinCycles(phase) * std::exp(-t / 0.05);
        double noise = 0.8 * hp.hp(rng.white()) * std::exp(-t / 0.09);
        return (tone + noise) * std::min(1.0, t / 0.0008);
      });
      break;
    }
    case Drum::Clap: {  // three quick bursts then a short tail, band-passed
      dsp::Svf bp;
      bp.set(1250.0, 1.4, sr);
      v.l = make(0.3, [&](double t) {
        // Each burst has decayed to about 6% when the next begins 11 ms later. At 22 ms the third
        // burst and the longer tail start together, so the envelope peaks there at about 1.67.
        double e = 0.0;
        for (double at : {0.0, 0.011, 0.022}) {
          if (t >= at) e += std::exp(-(t - at) / 0.004);
        }
        if (t >= 0.022) e += 0.6 * std::exp(-(t - 0.022) / 0.07);
        return 1.6 * bp.bp(rng.white()) * e;
      });
      break;
    }
    case Drum::HatClosed:
    case Drum::HatOpen: {
      const double decay = d == Drum::HatOpen ? 0.11 : 0.018;
      dsp::Svf hp, bp;
      hp.set(7000.0, 0.7, sr);
      bp.set(10000.0, 1.0, sr);
      v.l = make(d == Drum::HatOpen ? 0.4 : 0.09, [&](double t) {
        // One noise sample feeds both filters, so their outputs add up to a single shaped spectrum
        // instead of two unrelated noises.
        double n = rng.white();
        return (hp.hp(n) + 0.5 * bp.bp(n)) * std::exp(-t / decay) * std::min(1.0, t / 0.0005);
      });
      break;
    }
    case Drum::Crash: {  // two independent noise sides: a wide wash
      // The second pass carries on from where the first left the generator, which is what makes
      // the sides independent. The filter settings differ slightly as well.
      for (int side = 0; side < 2; ++side) {
        dsp::Svf hp, bp;
        hp.set(side ? 4800.0 : 5200.0, 0.7, sr);
        bp.set(side ? 7600.0 : 8200.0, 1.2, sr);
        auto out = make(2.2, [&](double t) {
          double n = rng.white();
          return (hp.hp(n) + 0.6 * bp.bp(n)) *
                 (0.5 * std::exp(-t / 0.08) + 0.5 * std::exp(-t / 0.7)) * std::min(1.0, t / 0.001);
        });
        (side ? v.r : v.l) = std::move(out);
      }
      break;
    }
  }
  return v;
}

// ---------------------------------------------------------------- harmony

namespace {

// Semitones above C for an upper-case letter; anything else throws, so a typing error in a score
// cannot pass as a note.
int pitchClass(char letter) {
  switch (letter) {
    case 'C':
      return 0;
    case 'D':
      return 2;
    case 'E':
      return 4;
    case 'F':
      return 5;
    case 'G':
      return 7;
    case 'A':
      return 9;
    case 'B':
      return 11;
    default:
      throw std::logic_error("bad note letter");
  }
}

}  // namespace

// Reads a letter, an optional accidental and an optional 'm': "F#m" gives root 5 + 1 = 6 and
// minor. An empty name throws from at(0).
Chord chord(std::string_view name) {
  Chord c;
  c.root = pitchClass(name.at(0));
  std::size_t i = 1;
  if (i < name.size() && name[i] == '#') {
    c.root = (c.root + 1) % 12;
    ++i;
  }
  if (i < name.size() && name[i] == 'b') {
    // Adding 11 modulo 12 lowers by a semitone without going negative: "Cb" gives 11 and "Bb"
    // gives 22 % 12 = 10.
    c.root = (c.root + 11) % 12;
    ++i;
  }
  c.minor = i < name.size() && name[i] == 'm';
  return c;
}

// The lowest note of pitch class pc that is not below lo, so the result lies in lo..lo+11. The
// second modulo handles negative remainders: pc 0 with lo 57 gives -9, then 3, hence 60.
int above(int pc, int lo) { return lo + ((pc - lo) % 12 + 12) % 12; }

std::array<int, 3> triad(Chord c, int lo) {
  int third = c.minor ? 3 : 4;
  // Each tone is folded into the octave above lo on its own, so chords come out inverted and stay
  // close together. F major from 57 gives {65, 57, 60}: the order is root, third, fifth, not
  // ascending.
  return {above(c.root, lo), above(c.root + third, lo), above(c.root + 7, lo)};
}

// Parses space-separated "pitch:length" tokens, with "r" for a rest and lengths in steps. "C4:4
// r:2 F#4:2" from step 0 gives MIDI 60 at step 0 and 66 at step 6, and fills 8 steps.
std::vector<Note> line(std::string_view text, int startStep, int expectSteps) {
  std::vector<Note> out;
  int step = startStep;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    std::size_t colon = text.find(':', i);
    std::size_t end = text.find(' ', colon);
    if (end == std::string_view::npos) end = text.size();
    std::string_view pitch = text.substr(i, colon - i);
    int len = std::stoi(std::string(text.substr(colon + 1, end - colon - 1)));
    if (pitch != "r") {
      int pc = pitchClass(pitch[0]);
      std::size_t k = 1;
      if (pitch[k] == '#') {
        // pc may leave 0..11 here, which is intended: the octave belongs to the letter, so Cb4
        // becomes 60 - 1 = 59.
        ++pc;
        ++k;
      } else if (pitch[k] == 'b') {
        --pc;
        ++k;
      }
      int octave = pitch[k] - '0';
      out.push_back({step, len, 12 * (octave + 1) + pc});
    }
    // Rests advance the position too; that is all they do.
    step += len;
    i = end;
  }
  // A miscounted length would shift every later note, so the total must match exactly.
  if (step - startStep != expectSteps) throw std::logic_error("melody line does not fill its bars");
  return out;
}

// Moves a note by scale degrees. In C major, 64 (E) moved by -2 has index 2, lands on position 0
// and gives 60; 60 moved by -2 lands on position -2, one octave down at index 5, and gives 57 (A).
int diatonic(int midi, int steps, std::array<int, 7> scale) {
  // Octaves count from C, so the scale must too (A minor as C..B, not A..G).
  std::sort(scale.begin(), scale.end());
  int pc = ((midi % 12) + 12) % 12;
  int idx = -1;
  for (int k = 0; k < 7; ++k) {
    if (scale[static_cast<std::size_t>(k)] == pc) idx = k;
  }
  if (idx < 0) return midi - 4;  // chromatic note: a major third below is close enough
  int octave = midi / 12;
  int pos = idx + steps;
  // Division that rounds down for negative positions: -1 and -7 both give -1, and -8 gives -2.
  // Plain integer division would leave -1 in the upper octave.
  int oct = octave + (pos >= 0 ? pos / 7 : (pos - 6) / 7);
  int k = ((pos % 7) + 7) % 7;
  return oct * 12 + scale[static_cast<std::size_t>(k)];
}

// ---------------------------------------------------------------- sequencer

Song::Song(double sr, double bpm, int bars)
    : sr_(sr),
      step_(static_cast<std::size_t>(std::lround(sr * 60.0 / bpm / 4.0))),
      mix_(step_ * 16 * static_cast<std::size_t>(bars)),
      send_(mix_.frames(), 0.0f) {
  // Side-chain shape: the pad ducks under every beat, which is what makes
  // a sustained chord pump along with the kick.
  duck_.resize(step_ * 4);
  for (std::size_t i = 0; i < duck_.size(); ++i) {
    // The gain begins each beat at 0.865, dips to about 0.56 within 3 ms and recovers with a 90 ms
    // time constant. The short slope into the dip avoids a click.
    double t = static_cast<double>(i) / sr;
    duck_[i] =
        static_cast<float>(1.0 - 0.45 * std::exp(-t / 0.09) * std::min(1.0, t / 0.004 + 0.3));
  }
}

// Mixes a cached voice into the loop and, if send is above zero, into the echo bus. step and len
// count sixteenths, and only pads are ducked.
void Song::note(Inst inst, int step, int len, int midi, double gain, double pan, double send) {
  auto it = voice(inst, midi, len);
  place(it->second, step, gain, pan, inst == Inst::Pad);
  if (send > 0.0) {
    // The echo bus is mono; the ping-pong spreads it.
    const Voice& v = it->second;
    const std::size_t n = send_.size();
    std::size_t pos = (static_cast<std::size_t>(step) * step_) % n;
    // The send is relative to the note's own gain: send 0.3 at gain 0.5 feeds the bus at 0.15.
    const float g = static_cast<float>(send * gain);
    // Copies up to the end of the loop, then continues from frame 0. A voice longer than the loop
    // goes round again and adds to itself.
    for (std::size_t i = 0; i < v.l.size();) {
      std::size_t run = std::min(v.l.size() - i, n - pos);
      dsp::mixInto(send_.data() + pos, v.l.data() + i, g, run);
      i += run;
      pos = 0;
    }
  }
}

void Song::padChord(int step, int len, const std::array<int, 3>& tones,
                    const std::array<double, 3>& pans, double gain) {
  auto key = std::make_tuple(tones[0], tones[1], tones[2], len);
  auto it = chords_.find(key);
  if (it == chords_.end()) {
    // Panning is baked into the cached sum while gain is left out, so one rendered chord serves at
    // any level.
    Voice sum;
    for (std::size_t k = 0; k < 3; ++k) {
      const Voice& v = voice(Inst::Pad, tones[k], len)->second;
      float gl, gr;
      dsp::panGains(pans[k], gl, gr);
      if (sum.l.size() < v.l.size()) {
        sum.l.resize(v.l.size(), 0.0f);
        sum.r.resize(v.l.size(), 0.0f);
      }
      for (std::size_t i = 0; i < v.l.size(); ++i) {
        sum.l[i] += gl * v.l[i];
        sum.r[i] += gr * v.r[i];
      }
    }
    it = chords_.emplace(key, std::move(sum)).first;
  }
  // The last argument turns panning off: even a centre pan would scale both sides by another
  // 0.707.
  place(it->second, step, gain, 0.0, true, false);
}

void Song::drum(Drum d, int step, double gain, double pan) {
  // Each drum is rendered once and reused for every hit. Adding the enum value to the seed gives
  // each its own noise, the same in every run.
  auto it = drums_.find(d);
  if (it == drums_.end())
    it = drums_.emplace(d, renderDrum(d, sr_, 0xD00D + static_cast<std::uint64_t>(d))).first;
  place(it->second, step, gain, pan, false);
}

// Ping-pong echo. Before the pass that is kept, the delay lines are primed
// with the end of the tune, so the echoes wrap round the seam like
// everything else; the priming stretch is long enough for the feedback to
// have died below 16-bit resolution.
void Song::echo(int delaySteps, double feedback, double wet) {
  // Reads the whole send bus, so call it after the notes are placed; notes added later would have
  // no echo. delaySteps must be at least 1 and feedback strictly between 0 and 1, or the delay
  // lines and the logarithms below break down.
  const std::size_t d = step_ * static_cast<std::size_t>(delaySteps);
  std::vector<float> dl(d, 0.0f), dr(d, 0.0f);
  dsp::OnePole damp;
  damp.setLowpass(3500.0, sr_);
  std::size_t idx = 0;
  const std::size_t n = send_.size();
  // How many repeats it takes to fall to one millionth. Feedback 0.5 gives 19.9, rounded up to 20,
  // so priming covers 40 delay lengths, or the whole loop if that is shorter.
  const double repeats = std::log(1e-6) / std::log(feedback);
  const std::size_t prime = std::min(n, static_cast<std::size_t>(std::ceil(repeats)) * 2 * d);
  const float fb = static_cast<float>(feedback), w = static_cast<float>(wet);
  auto tick = [&](std::size_t i) {
    // Both slots are read before being overwritten, so they hold what was written d ticks ago. New
    // input enters only on the left, crosses to the right, and returns through the low-pass, which
    // makes each round trip duller.
    float outL = dl[idx], outR = dr[idx];
    dl[idx] = send_[i] + static_cast<float>(feedback * damp.lp(outR));
    dr[idx] = fb * outL;
    if (++idx == d) idx = 0;
    return std::make_pair(outL, outR);
  };
  // The output is thrown away; what counts is the state left in the delay lines, the filter and
  // idx for the kept pass.
  for (std::size_t i = n - prime; i < n; ++i) tick(i);
  for (std::size_t i = 0; i < n; ++i) {
    auto [outL, outR] = tick(i);
    mix_.l[i] += w * outL;
    mix_.r[i] += w * outR;
  }
}

std::map<std::tuple<int, int, int>, Voice>::iterator Song::voice(Inst inst, int midi, int len) {
  auto key = std::make_tuple(static_cast<int>(inst), midi, len);
  auto it = voices_.find(key);
  if (it == voices_.end()) {
    // The gate closes at 92% of the written length, so repeated notes are heard as separate. Four
    // steps lasting 0.5 s are held for 0.46 s, and the release rings on after that.
    double gate = static_cast<double>(len * static_cast<int>(step_)) / sr_;
    it = voices_.emplace(key, renderVoice(inst, midi, gate * 0.92, sr_)).first;
  }
  // Inserting into a std::map leaves existing iterators valid, so the result survives later
  // renders.
  return it;
}

// Adds a voice at a step, wrapping at the end of the loop. With duck set, the samples are also
// multiplied by the beat-long side-chain shape.
void Song::place(const Voice& v, int step, double gain, double pan, bool duck, bool applyPan) {
  float gl = 1.0f, gr = 1.0f;
  if (applyPan) dsp::panGains(pan, gl, gr);
  gl *= static_cast<float>(gain);
  gr *= static_cast<float>(gain);
  const std::size_t at = static_cast<std::size_t>(step) * step_;
  const std::vector<float>& right = v.r.empty() ? v.l : v.r;
  if (!duck) {
    mix_.addStereo(v.l, right, at, gl, gr, true);
    return;
  }
  // The loop is a whole number of beats, so the duck shape is indexed by
  // the position within the beat and runs split at beats and at the wrap.
  const std::size_t n = mix_.frames();
  const std::size_t beat = duck_.size();
  std::size_t pos = at % n;
  for (std::size_t i = 0; i < v.l.size();) {
    const std::size_t phase = pos % beat;
    // Each run stops at the end of the voice, the loop or the beat, whichever comes first. With
    // 5513 frames per step, a pad starting on step 3 has phase 16539, so its first run is 5513
    // frames, up to the next beat.
    const std::size_t run = std::min({v.l.size() - i, n - pos, beat - phase});
    dsp::mixInto(mix_.l.data() + pos, v.l.data() + i, duck_.data() + phase, gl, run);
    dsp::mixInto(mix_.r.data() + pos, right.data() + i, duck_.data() + phase, gr, run);
    i += run;
    pos += run;
    if (pos == n) pos = 0;
  }
}

// Note steps count from the start of the song, not of the line; transpose is in semitones.
void addLine(Song& song, Inst inst, const std::vector<Note>& notes, double gain, double pan,
             double send, int transpose) {
  for (const Note& n : notes) song.note(inst, n.step, n.len, n.midi + transpose, gain, pan, send);
}

void addHarmony(Song& song, Inst inst, const std::vector<Note>& notes,
                const std::array<int, 7>& scale, double gain, double pan) {
  // Two scale degrees down is a third below the melody. The send is zero, so the harmony stays dry
  // and only the melody can echo.
  for (const Note& n : notes)
    song.note(inst, n.step, n.len, diatonic(n.midi, -2, scale), gain, pan, 0.0);
}

void addPads(Song& song, const std::vector<Chord>& chords, int fromBar, double gain) {
  for (std::size_t b = 0; b < chords.size(); ++b) {
    // One chord per bar, voiced between MIDI 57 and 68. The pans follow triad()'s order: root to
    // the left, third near the centre, fifth to the right, whichever of them sounds lowest.
    song.padChord((fromBar + static_cast<int>(b)) * kBar, kBar, triad(chords[b], 57),
                  {-0.5, 0.1, 0.5}, gain);
  }
}

}  // namespace platform::synth
