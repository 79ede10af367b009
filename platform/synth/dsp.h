#pragma once
// Small DSP toolkit shared by the effects and the music. Everything here is
// deterministic: the same name and sample rate always give the same samples.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::dsp {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// xorshift64*: fast, and seeded per sound so every run sounds identical.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  std::uint64_t next() {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    return s_ * 0x2545F4914F6CDD1Dull;
  }
  // [0, 1)
  double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  // [-1, 1)
  float white() { return static_cast<float>(uniform() * 2.0 - 1.0); }

 private:
  std::uint64_t s_;
};

// std::sin costs several times a table lookup, and the music runs millions of
// oscillator samples at start-up. Linear interpolation over 4096 points is
// accurate to about -130 dB, far below 16-bit resolution.
struct SineTable {
  static constexpr int kSize = 4096;
  std::array<float, kSize + 1> v{};
  SineTable() {
    for (int i = 0; i <= kSize; ++i)
      v[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kSize));
  }
};

inline const SineTable& sineTable() {
  static const SineTable table;
  return table;
}

// Sine of a phase given in cycles (any real value).
inline float sinCycles(double phase) {
  const SineTable& t = sineTable();
  // Truncation plus a fix-up for negatives: std::floor is a library call on
  // baseline x86-64 and this runs in every oscillator.
  auto ip = static_cast<long long>(phase);
  if (phase < static_cast<double>(ip)) --ip;
  double frac = phase - static_cast<double>(ip);
  double pos = frac * SineTable::kSize;
  int i = static_cast<int>(pos);
  if (i >= SineTable::kSize) i = SineTable::kSize - 1;
  float f = static_cast<float>(pos - i);
  float a = t.v[static_cast<std::size_t>(i)];
  float b = t.v[static_cast<std::size_t>(i + 1)];
  return a + (b - a) * f;
}

// PolyBLEP correction: removes most of the aliasing a naive saw or square
// would fold back, at the cost of two branches per sample.
inline double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Phase accumulator with band-limited saw and square outputs.
struct Osc {
  double phase = 0.0;  // cycles, [0, 1)
  double saw(double dt) {
    double v = 2.0 * phase - 1.0 - polyBlep(phase, dt);
    advance(dt);
    return v;
  }
  double square(double dt) {
    double v = (phase < 0.5 ? 1.0 : -1.0) + polyBlep(phase, dt);
    double p2 = phase + 0.5;
    if (p2 >= 1.0) p2 -= 1.0;
    v -= polyBlep(p2, dt);
    advance(dt);
    return v;
  }
  double sine(double dt) {
    double v = sinCycles(phase);
    advance(dt);
    return v;
  }
  void advance(double dt) {
    phase += dt;
    if (phase >= 1.0) phase -= std::floor(phase);
  }
};

// Topology-preserving state-variable filter (stable under fast modulation,
// unlike the classic Chamberlin form near Nyquist).
struct Svf {
  double ic1 = 0.0, ic2 = 0.0;
  double k = 1.0, a1 = 1.0, a2 = 0.0, a3 = 0.0;
  double low = 0.0, band = 0.0, high = 0.0;

  void set(double fc, double q, double sampleRate) {
    fc = std::clamp(fc, 10.0, 0.45 * sampleRate);
    double g = std::tan(kPi * fc / sampleRate);
    k = 1.0 / q;
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  void process(double v0) {
    double v3 = v0 - ic2;
    double v1 = a1 * ic1 + a2 * v3;
    double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    low = v2;
    band = v1;
    high = v0 - k * v1 - v2;
  }
  double lp(double x) {
    process(x);
    return low;
  }
  double bp(double x) {
    process(x);
    return band;
  }
  double hp(double x) {
    process(x);
    return high;
  }
};

struct OnePole {
  double a = 0.0, z = 0.0;
  void setLowpass(double fc, double sampleRate) { a = 1.0 - std::exp(-kTwoPi * fc / sampleRate); }
  double lp(double x) {
    z += a * (x - z);
    return z;
  }
  double hp(double x) { return x - lp(x); }
};

// Per-sample ADSR: linear attack, exponential decay towards the sustain level
// (decay is the time constant), exponential release (release is the time to
// fall 60 dB, after which the voice counts as finished). Times in seconds;
// the gate closes after gateSamples.
class Adsr {
 public:
  Adsr(double attack, double decay, double sustain, double release, double sampleRate,
       std::size_t gateSamples)
      : sustain_(sustain), gate_(gateSamples) {
    attackInc_ = 1.0 / std::max(1.0, attack * sampleRate);
    decayMul_ = std::exp(-1.0 / std::max(1.0, decay * sampleRate));
    releaseMul_ = std::exp(-6.9 / std::max(1.0, release * sampleRate));
  }
  double next() {
    if (n_ == gate_) releasing_ = true;
    ++n_;
    if (releasing_) {
      level_ *= releaseMul_;
    } else if (attacking_) {
      level_ += attackInc_;
      if (level_ >= 1.0) {
        level_ = 1.0;
        attacking_ = false;
      }
    } else {
      level_ = sustain_ + (level_ - sustain_) * decayMul_;
    }
    return level_;
  }
  bool finished() const { return releasing_ && level_ < 1e-3; }

 private:
  double sustain_;
  std::size_t gate_;
  double attackInc_ = 1.0, decayMul_ = 0.0, releaseMul_ = 0.0;
  double level_ = 0.0;
  std::size_t n_ = 0;
  bool attacking_ = true;
  bool releasing_ = false;
};

inline double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Constant-power pan, p in [-1, 1].
inline void panGains(double p, float& gl, float& gr) {
  double a = (std::clamp(p, -1.0, 1.0) + 1.0) * 0.25 * kPi;
  gl = static_cast<float>(std::cos(a));
  gr = static_cast<float>(std::sin(a));
}

// dst[i] += g * src[i] (and with a per-sample shape w[i] in the second form).
// Four at a time through non-aliasing pointers, which the compiler turns into
// vector instructions at -O2; pasting notes is most of the music's mixing.
inline void mixInto(float* __restrict dst, const float* __restrict src, float g, std::size_t n) {
  std::size_t j = 0;
  for (; j + 4 <= n; j += 4) {
    dst[j] += g * src[j];
    dst[j + 1] += g * src[j + 1];
    dst[j + 2] += g * src[j + 2];
    dst[j + 3] += g * src[j + 3];
  }
  for (; j < n; ++j) dst[j] += g * src[j];
}
inline void mixInto(float* __restrict dst, const float* __restrict src, const float* __restrict w,
                    float g, std::size_t n) {
  std::size_t j = 0;
  for (; j + 4 <= n; j += 4) {
    dst[j] += g * w[j] * src[j];
    dst[j + 1] += g * w[j + 1] * src[j + 1];
    dst[j + 2] += g * w[j + 2] * src[j + 2];
    dst[j + 3] += g * w[j + 3] * src[j + 3];
  }
  for (; j < n; ++j) dst[j] += g * w[j] * src[j];
}

// A stereo float buffer; the working format until mastering.
struct Stereo {
  std::vector<float> l, r;
  explicit Stereo(std::size_t frames = 0) : l(frames, 0.0f), r(frames, 0.0f) {}
  std::size_t frames() const { return l.size(); }

  // Adds a mono signal at a frame offset. With wrap, whatever runs past the
  // end lands at the start: this is how loops stay seamless.
  void addMono(const std::vector<float>& src, std::size_t at, float gl, float gr, bool wrap) {
    addImpl(src, src, at, gl, gr, wrap);
  }
  void addStereo(const std::vector<float>& srcL, const std::vector<float>& srcR, std::size_t at,
                 float gl, float gr, bool wrap) {
    addImpl(srcL, srcR, at, gl, gr, wrap);
  }

 private:
  void addImpl(const std::vector<float>& a, const std::vector<float>& b, std::size_t at, float gl,
               float gr, bool wrap) {
    const std::size_t n = frames();
    if (n == 0) return;
    std::size_t i = 0;
    std::size_t len = a.size();
    while (i < len) {
      std::size_t pos = at + i;
      if (pos >= n) {
        if (!wrap) return;
        pos %= n;
      }
      std::size_t run = std::min(len - i, n - pos);
      mixInto(l.data() + pos, a.data() + i, gl, run);
      mixInto(r.data() + pos, b.data() + i, gr, run);
      i += run;
    }
  }
};

}  // namespace platform::dsp
