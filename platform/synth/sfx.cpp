// The short sounds (effects.h). Each one is a few lines of additive or filtered-noise
// synthesis; times are in seconds and frequencies in Hz so every sound keeps
// its character at any sample rate.

#include <cmath>
#include <initializer_list>

#include "synth/effects.h"

namespace platform::synth {

using dsp::Stereo;

namespace {

std::size_t framesFor(double seconds, double sr) {
  return static_cast<std::size_t>(std::lround(seconds * sr));
}

struct Partial {
  double ratio;  // of the fundamental
  double amp;
  double decay;  // seconds to fall to 1/e
};

// A struck, exponentially decaying set of partials (bells, coins, glass).
// Partials that would land near or above Nyquist are left out.
std::vector<float> strike(double f0, std::initializer_list<Partial> partials, double attack,
                          double length, double sr) {
  std::vector<float> out(framesFor(length, sr), 0.0f);
  const std::size_t attackN = std::max<std::size_t>(1, framesFor(attack, sr));
  for (const Partial& p : partials) {
    double f = f0 * p.ratio;
    if (f >= 0.45 * sr) continue;
    double dt = f / sr;
    double mul = std::exp(-1.0 / (p.decay * sr));
    double env = p.amp;
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i] += static_cast<float>(env * dsp::sinCycles(phase));
      phase += dt;
      env *= mul;
      if (env < 1e-5) break;
    }
  }
  // Raised-cosine onset and ending: a hard start or cut would click.
  for (std::size_t i = 0; i < attackN && i < out.size(); ++i) {
    out[i] *= static_cast<float>(
        0.5 - 0.5 * std::cos(dsp::kPi * static_cast<double>(i) / static_cast<double>(attackN)));
  }
  const std::size_t endN = std::min(out.size() / 4, framesFor(0.03, sr));
  for (std::size_t i = 0; i < endN; ++i) {
    out[out.size() - 1 - i] *= static_cast<float>(
        0.5 - 0.5 * std::cos(dsp::kPi * static_cast<double>(i) / static_cast<double>(endN)));
  }
  return out;
}

void addAt(Stereo& s, const std::vector<float>& mono, double t0, double gain, double pan,
           double sr) {
  float gl, gr;
  dsp::panGains(pan, gl, gr);
  s.addMono(mono, framesFor(t0, sr), gl * static_cast<float>(gain), gr * static_cast<float>(gain),
            false);
}

// Cosine fade over the last `seconds`, so tails never stop abruptly.
void fadeOut(Stereo& s, double seconds, double sr) {
  const std::size_t n = s.frames();
  const std::size_t f = std::min(n, framesFor(seconds, sr));
  for (std::size_t i = 0; i < f; ++i) {
    double u = static_cast<double>(i) / static_cast<double>(f);
    float g = static_cast<float>(0.5 + 0.5 * std::cos(dsp::kPi * u));
    s.l[n - f + i] *= g;
    s.r[n - f + i] *= g;
  }
}

double smoothstep(double x) {
  x = std::clamp(x, 0.0, 1.0);
  return x * x * (3.0 - 2.0 * x);
}

}  // namespace

// Two bright bell notes a fifth apart, left then right.
Stereo chime(double sr) {
  Stereo s(framesFor(0.30, sr));
  auto bell = [&](double f) {
    return strike(f, {{1.0, 1.0, 0.12}, {2.0, 0.32, 0.07}, {3.0, 0.12, 0.045}, {4.2, 0.05, 0.03}},
                  0.002, 0.30, sr);
  };
  addAt(s, bell(1046.5), 0.0, 0.9, -0.25, sr);
  addAt(s, bell(1568.0), 0.085, 1.0, 0.25, sr);
  fadeOut(s, 0.06, sr);
  return s;
}

// Noise through a band-pass whose centre sweeps up while it pans across: the
// sound of a card sliding off the pile.
Stereo cardSwish(double sr) {
  const double len = 0.20;
  Stereo s(framesFor(len, sr));
  dsp::Rng rng(0xC0FFEE01);
  dsp::Svf fl, fr;
  dsp::OnePole hpL, hpR;
  hpL.setLowpass(500.0, sr);
  hpR.setLowpass(500.0, sr);
  for (std::size_t i = 0; i < s.frames(); ++i) {
    double t = static_cast<double>(i) / sr;
    double u = t / len;
    if (i % 16 == 0) {
      double fc = 900.0 * std::pow(7.0, u);
      fl.set(fc, 1.3, sr);
      fr.set(fc * 1.08, 1.3, sr);
    }
    double env = t < 0.05 ? std::pow(std::sin(0.5 * dsp::kPi * t / 0.05), 2.0)
                          : std::pow((len - t) / (len - 0.05), 1.6);
    env *= 1.0 + 0.2 * std::sin(dsp::kTwoPi * 37.0 * t);  // paper flutter
    double c = rng.white();
    double l = fl.bp(0.8 * c + 0.2 * rng.white());
    double r = fr.bp(0.8 * c + 0.2 * rng.white());
    float gl, gr;
    dsp::panGains(-0.5 + u, gl, gr);
    s.l[i] = static_cast<float>(hpL.hp(l) * env * gl);
    s.r[i] = static_cast<float>(hpR.hp(r) * env * gr);
  }
  return s;
}

// Three coins landing: inharmonic metallic partials, each ping with a tiny
// noise click for the impact.
Stereo coins(double sr) {
  Stereo s(framesFor(0.60, sr));
  dsp::Rng rng(0xC01D);
  struct Hit {
    double t, f, gain, pan;
  };
  const Hit hits[] = {
      {0.0, 2350.0, 1.0, -0.3}, {0.075, 2790.0, 0.75, 0.35}, {0.17, 2520.0, 0.6, 0.05}};
  for (const Hit& h : hits) {
    auto ping = strike(h.f,
                       {{1.0, 1.0, 0.22},
                        {1.503, 0.7, 0.16},
                        {2.21, 0.5, 0.11},
                        {2.76, 0.35, 0.08},
                        {3.41, 0.22, 0.05}},
                       0.0008, 0.45, sr);
    dsp::OnePole hp;
    hp.setLowpass(3000.0, sr);
    const std::size_t clickN = framesFor(0.004, sr);
    for (std::size_t i = 0; i < clickN && i < ping.size(); ++i) {
      double e = 1.0 - static_cast<double>(i) / static_cast<double>(clickN);
      ping[i] += static_cast<float>(0.35 * e * e * hp.hp(rng.white()));
    }
    addAt(s, ping, h.t, h.gain, h.pan, sr);
  }
  fadeOut(s, 0.08, sr);
  return s;
}

// A rising pentatonic arpeggio over a rising noise sweep, with sparkles that
// thicken towards the end.
Stereo summonShimmer(double sr) {
  const double len = 0.85;
  Stereo s(framesFor(len, sr));
  const int notes[] = {72, 76, 79, 84, 88, 91, 96, 100};
  for (int k = 0; k < 8; ++k) {
    auto bell =
        strike(dsp::midiToHz(notes[k]), {{1.0, 1.0, 0.30}, {2.0, 0.25, 0.15}, {3.0, 0.08, 0.08}},
               0.003, len - k * 0.065, sr);
    addAt(s, bell, k * 0.065, 0.35 + 0.05 * k, (k % 2 ? 0.4 : -0.4) * (0.5 + 0.07 * k), sr);
  }

  dsp::Rng rng(0x5A11);
  dsp::Svf nl, nr;
  dsp::Osc sweep;
  for (std::size_t i = 0; i < s.frames(); ++i) {
    double t = static_cast<double>(i) / sr;
    double u = std::min(1.0, t / 0.7);
    if (i % 16 == 0) {
      double fc = 400.0 * std::pow(20.0, u);
      nl.set(fc, 2.5, sr);
      nr.set(fc * 1.12, 2.5, sr);
    }
    double env = smoothstep(t / 0.65) * (t > 0.65 ? 1.0 - smoothstep((t - 0.65) / 0.2) : 1.0);
    double tone = 0.22 * sweep.sine(220.0 * std::pow(4.0, u) / sr) * env;
    s.l[i] += static_cast<float>(0.35 * env * nl.bp(rng.white()) + tone);
    s.r[i] += static_cast<float>(0.35 * env * nr.bp(rng.white()) + tone);
  }

  for (int k = 0; k < 30; ++k) {
    double t = (len - 0.12) * std::sqrt(rng.uniform());
    double f = std::min(rng.range(3500.0, 8000.0), 0.4 * sr);
    auto spark = strike(f, {{1.0, 1.0, 0.025}}, 0.001, 0.12, sr);
    addAt(s, spark, t, rng.range(0.12, 0.25), rng.range(-0.8, 0.8), sr);
  }
  fadeOut(s, 0.15, sr);
  return s;
}

// A tired, wobbling glide down a little over an octave and a half.
Stereo fallingTone(double sr) {
  const double len = 0.50;
  Stereo s(framesFor(len, sr));
  // A third of a millisecond of delay on the right gives width without the
  // beating a detuned copy would bring.
  const std::size_t haas = framesFor(0.0003, sr);
  std::vector<float> mono(s.frames(), 0.0f);
  double phase = 0.0;
  for (std::size_t i = 0; i < mono.size(); ++i) {
    double t = static_cast<double>(i) / sr;
    double f = 600.0 * std::pow(170.0 / 600.0, std::min(1.0, t / 0.46));
    f *= 1.0 + 0.012 * std::sin(dsp::kTwoPi * 6.0 * t);
    double v = dsp::sinCycles(phase) + 0.28 * dsp::sinCycles(2.0 * phase) +
               0.08 * dsp::sinCycles(3.0 * phase);
    phase += f / sr;
    double env = std::min(1.0, t / 0.012);
    if (t > 0.22) env *= 0.5 + 0.5 * std::cos(dsp::kPi * std::min(1.0, (t - 0.22) / (len - 0.22)));
    mono[i] = static_cast<float>(v * env);
  }
  for (std::size_t i = 0; i < mono.size(); ++i) {
    s.l[i] = mono[i];
    s.r[i] = i >= haas ? mono[i - haas] : 0.0f;
  }
  return s;
}

// A soft tick: 50 ms of soft glassy knock
// with a faint high sparkle, gentle enough to repeat ten times a second.
Stereo softTick(double sr) {
  const double len = 0.05;
  Stereo s(framesFor(len, sr));
  auto body = strike(1318.5, {{1.0, 1.0, 0.010}, {2.0, 0.30, 0.006}}, 0.0015, len, sr);
  auto spark = strike(5274.0, {{1.0, 1.0, 0.004}, {1.5, 0.4, 0.003}}, 0.0008, len, sr);
  addAt(s, body, 0.0, 1.0, -0.1, sr);
  addAt(s, spark, 0.0015, 0.18, 0.45, sr);
  fadeOut(s, 0.012, sr);
  return s;
}

// A pea whistle: a tone near 3 kHz that the rattling pea both warbles in
// pitch and chops in level, over a bed of breath noise around the same band.
Stereo whistle(double sr) {
  const double len = 0.70;
  Stereo s(framesFor(len, sr));
  dsp::Rng rng(0x91D0);
  dsp::Svf bl, br;
  dsp::OnePole airL, airR;
  airL.setLowpass(1500.0, sr);
  airR.setLowpass(1500.0, sr);
  double phase = 0.0, trill = 0.0;
  for (std::size_t i = 0; i < s.frames(); ++i) {
    double t = static_cast<double>(i) / sr;
    double rate = 27.0 + 5.0 * t;  // the pea speeds up as the blow settles
    trill += rate / sr;
    double w = dsp::sinCycles(trill);
    double f = 2650.0 + 270.0 * smoothstep(t / 0.05) + 180.0 * w;
    phase += f / sr;
    if (i % 16 == 0) {
      bl.set(f, 4.0, sr);
      br.set(f * 1.03, 4.0, sr);
    }
    double chop = 0.55 + 0.45 * (0.5 + 0.5 * dsp::sinCycles(trill + 0.15));
    double env =
        smoothstep(t / 0.02) * (t > len - 0.09 ? 1.0 - smoothstep((t - (len - 0.09)) / 0.09) : 1.0);
    env *= 1.0 - 0.15 * t;  // running out of breath
    double tone = dsp::sinCycles(phase) + 0.10 * dsp::sinCycles(2.0 * phase) +
                  0.03 * dsp::sinCycles(3.0 * phase);
    double nl = rng.white(), nr = rng.white();
    double l = tone + 0.9 * bl.bp(nl) + 0.05 * airL.hp(nl);
    double r = tone + 0.9 * br.bp(nr) + 0.05 * airR.hp(nr);
    s.l[i] = static_cast<float>(l * env * chop);
    s.r[i] = static_cast<float>(r * env * chop);
  }
  return s;
}

// A stadium cheer: a wide bed of band-passed noise plus a couple of dozen
// voiced "heyyy"s (buzz through vowel formants) and scattered claps, all
// under one roar envelope that swells, holds and dies away.
Stereo crowdCheer(double sr) {
  const double len = 3.0;
  Stereo s(framesFor(len, sr));
  const std::size_t n = s.frames();
  dsp::Rng rng(0xFA115);

  std::vector<float> roar(n);
  {
    double wob = rng.uniform();
    for (std::size_t i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / sr;
      double e = smoothstep(t / 0.55);
      if (t > 1.7) e *= 0.5 + 0.5 * std::cos(dsp::kPi * std::min(1.0, (t - 1.7) / (len - 1.7)));
      e *= 1.0 + 0.12 * std::sin(dsp::kTwoPi * (0.9 * t + wob)) +
           0.06 * std::sin(dsp::kTwoPi * 2.3 * t);
      roar[i] = static_cast<float>(e);
    }
  }

  {  // the bed: independent noise per side makes it wide; the upper bands
     // are the presence that tells a cheer from a rumble
    dsp::Svf l1, l2, l3, l4, r1, r2, r3, r4;
    l1.set(450.0, 0.9, sr);
    l2.set(1100.0, 0.9, sr);
    l3.set(2300.0, 1.0, sr);
    l4.set(3600.0, 1.2, sr);
    r1.set(480.0, 0.9, sr);
    r2.set(1180.0, 0.9, sr);
    r3.set(2200.0, 1.0, sr);
    r4.set(3800.0, 1.2, sr);
    for (std::size_t i = 0; i < n; ++i) {
      double a = rng.white(), b = rng.white();
      double l = 0.6 * l1.bp(a) + l2.bp(a) + 0.75 * l3.bp(a) + 0.35 * l4.bp(a);
      double r = 0.6 * r1.bp(b) + r2.bp(b) + 0.75 * r3.bp(b) + 0.35 * r4.bp(b);
      s.l[i] += static_cast<float>(0.6 * l * roar[i]);
      s.r[i] += static_cast<float>(0.6 * r * roar[i]);
    }
  }

  const int kVoices = 26;
  for (int v = 0; v < kVoices; ++v) {
    double start = rng.range(0.0, 0.7);
    double dur = rng.range(1.2, 2.3);
    bool high = rng.uniform() < 0.4;
    double f0 = high ? rng.range(250.0, 420.0) : rng.range(130.0, 230.0);
    double rise = rng.range(1.08, 1.22);
    double vibRate = rng.range(4.0, 7.0), vibPhase = rng.uniform();
    double atk = rng.range(0.08, 0.3);
    double f1 = rng.range(600.0, 820.0), f2 = rng.range(1000.0, 1500.0);
    double pan = rng.range(-0.85, 0.85);
    dsp::Svf form1, form2, form3;
    form1.set(f1, 5.0, sr);
    form2.set(f2, 6.0, sr);
    form3.set(rng.range(2300.0, 2800.0), 7.0, sr);
    dsp::Osc osc;
    const std::size_t at = framesFor(start, sr);
    std::vector<float> voice(std::min(framesFor(dur, sr), n - std::min(n, at)));
    auto envAt = [&](double t) {
      return smoothstep(t / atk) * (1.0 - smoothstep((t - (dur - 0.5)) / 0.5));
    };
    // Pitch and level move slowly, so they are worked out every 16 samples
    // (level ramped in between); the crowd is the costliest effect.
    constexpr std::size_t kBlock = 16;
    for (std::size_t i0 = 0; i0 < voice.size(); i0 += kBlock) {
      const double t = static_cast<double>(i0) / sr;
      const double contour =
          1.0 + (rise - 1.0) * smoothstep(t / 0.3) - 0.08 * std::max(0.0, t - 0.3) / dur;
      const double dt = f0 * contour * (1.0 + 0.025 * dsp::sinCycles(vibRate * t + vibPhase)) / sr;
      const double e0 = envAt(t), de = (envAt(t + kBlock / sr) - e0) / kBlock;
      const std::size_t end = std::min(voice.size(), i0 + kBlock);
      for (std::size_t i = i0; i < end; ++i) {
        double src = osc.saw(dt) + 0.7 * rng.white();
        double y = 0.8 * form1.bp(src) + form2.bp(src) + 0.45 * form3.bp(src);
        double env = e0 + de * static_cast<double>(i - i0);
        voice[i] = static_cast<float>(0.12 * y * env * roar[at + i]);
      }
    }
    addAt(s, voice, start, 1.0, pan, sr);
  }

  const int kClaps = 70;
  for (int c = 0; c < kClaps; ++c) {
    double t0 = rng.range(0.25, 2.5);
    std::vector<float> clap(framesFor(0.04, sr));
    dsp::Svf bp;
    bp.set(rng.range(1200.0, 2200.0), 1.2, sr);
    for (std::size_t i = 0; i < clap.size(); ++i) {
      double t = static_cast<double>(i) / sr;
      double e = std::exp(-t / 0.007);
      clap[i] = static_cast<float>(bp.bp(rng.white()) * e);
    }
    std::size_t at = std::min(n - 1, framesFor(t0, sr));
    addAt(s, clap, t0, 0.9 * roar[at], rng.range(-0.9, 0.9), sr);
  }
  fadeOut(s, 0.1, sr);
  return s;
}

}  // namespace platform::synth
