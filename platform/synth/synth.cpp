#include "synth/synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "synth/internal.h"

namespace platform {

namespace synth {

namespace {

// Identity below the knee, a tanh shoulder above it: only the loudest
// transients are bent, and nothing can reach full scale.
inline float softLimit(float x) {
  constexpr float kKnee = 0.8f;
  float a = std::fabs(x);
  if (a <= kKnee) return x;
  float over = (a - kKnee) / (1.0f - kKnee);
  float y = kKnee + (1.0f - kKnee) * std::tanh(over);
  return x < 0.0f ? -y : y;
}

// Round half away from zero without a branch (a sign test mispredicts on
// every other sample of audio) or a library call (std::lrint).
inline std::int16_t toInt16(float x) {
  x = std::min(32767.0f, std::max(-32767.0f, x));
  return static_cast<std::int16_t>(x + std::copysign(0.5f, x));
}

float peakOf(const std::vector<float>& ch, float offset) {
  float p[4] = {0, 0, 0, 0};
  const std::size_t n = ch.size();
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    for (std::size_t k = 0; k < 4; ++k) {
      float a = std::fabs(ch[i + k] - offset);
      p[k] = a > p[k] ? a : p[k];
    }
  }
  for (; i < n; ++i) p[0] = std::max(p[0], std::fabs(ch[i] - offset));
  return std::max(std::max(p[0], p[1]), std::max(p[2], p[3]));
}

std::pair<float, float> means(const dsp::Stereo& b) {
  // Four partial sums keep the additions from queueing on one register.
  double l[4] = {0, 0, 0, 0}, r[4] = {0, 0, 0, 0};
  const std::size_t n = b.frames();
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    for (int k = 0; k < 4; ++k) {
      l[k] += b.l[i + static_cast<std::size_t>(k)];
      r[k] += b.r[i + static_cast<std::size_t>(k)];
    }
  }
  for (; i < n; ++i) {
    l[0] += b.l[i];
    r[0] += b.r[i];
  }
  const double dn = static_cast<double>(n);
  return {static_cast<float>((l[0] + l[1] + l[2] + l[3]) / dn),
          static_cast<float>((r[0] + r[1] + r[2] + r[3]) / dn)};
}

}  // namespace

Pcm master(dsp::Stereo&& b, int sampleRate, const MasterOptions& opt) {
  Pcm out;
  out.sampleRate = sampleRate;
  out.channels = 2;
  const std::size_t n = b.frames();
  out.samples.assign(n * 2, 0);
  if (n == 0) return out;

  if (!opt.loop) {
    // A one-shot must start and end at rest whatever its tail was doing.
    std::size_t fade =
        std::min<std::size_t>(n / 2, static_cast<std::size_t>(sampleRate / 1000) + 1);
    for (std::size_t i = 0; i < fade; ++i) {
      float g = static_cast<float>(
          0.5 - 0.5 * std::cos(dsp::kPi * static_cast<double>(i) / static_cast<double>(fade)));
      b.l[i] *= g;
      b.r[i] *= g;
      b.l[n - 1 - i] *= g;
      b.r[n - 1 - i] *= g;
    }
  }

  // Pass 1: mean and peak. A loop loses its DC exactly (a constant offset
  // keeps it periodic); a one-shot already starts and ends at zero.
  float meanL = 0.0f, meanR = 0.0f;
  if (opt.loop) {
    auto m = means(b);
    meanL = m.first;
    meanR = m.second;
  }
  float peak = std::max(peakOf(b.l, meanL), peakOf(b.r, meanR));
  if (peak <= 0.0f) return out;

  // Pass 2: limit, in place. The limiter is memoryless, so a loop stays
  // periodic.
  const float drive = static_cast<float>(opt.drive) / peak;
  for (std::size_t i = 0; i < n; ++i) {
    b.l[i] = softLimit((b.l[i] - meanL) * drive);
    b.r[i] = softLimit((b.r[i] - meanR) * drive);
  }
  peak = std::max(peakOf(b.l, 0.0f), peakOf(b.r, 0.0f));
  // It can leave a hair of DC on asymmetric material; that goes too.
  meanL = meanR = 0.0f;
  if (opt.loop) {
    auto m = means(b);
    meanL = m.first;
    meanR = m.second;
  }

  // Pass 3: scale to the target peak and round.
  const float gain = static_cast<float>(std::pow(10.0, opt.peakDb / 20.0) * 32767.0) /
                     (peak + std::max(std::fabs(meanL), std::fabs(meanR)));
  for (std::size_t i = 0; i < n; ++i) {
    out.samples[2 * i] = toInt16((b.l[i] - meanL) * gain);
    out.samples[2 * i + 1] = toInt16((b.r[i] - meanR) * gain);
  }
  return out;
}

}  // namespace synth

Pcm synthesize(const SoundRecipe& recipe, int sampleRate) {
  if (sampleRate < 8000 || sampleRate > 192000)
    throw std::invalid_argument("synthesize: unsupported sample rate");
  return synth::master(recipe.make(static_cast<double>(sampleRate)), sampleRate, recipe.options);
}

Pcm synthesize(const SoundSet& set, std::string_view name, int sampleRate) {
  for (const SoundRecipe& r : set.sounds)
    if (r.name == name) return synthesize(r, sampleRate);
  throw std::invalid_argument("synthesize: unknown sound '" + std::string(name) + "'");
}

std::vector<std::uint8_t> stereo16Bytes(const Pcm& pcm) {
  const std::size_t ch = pcm.channels > 0 ? static_cast<std::size_t>(pcm.channels) : 1;
  const std::size_t frames = pcm.samples.size() / ch;
  std::vector<std::int16_t> stereo;
  stereo.reserve(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) {
    const std::int16_t l = pcm.samples[i * ch];
    stereo.push_back(l);
    stereo.push_back(ch > 1 ? pcm.samples[i * ch + 1] : l);
  }
  std::vector<std::uint8_t> bytes(stereo.size() * sizeof(std::int16_t));
  std::memcpy(bytes.data(), stereo.data(), bytes.size());
  return bytes;
}

std::vector<std::string> soundNames(const SoundSet& set) {
  std::vector<std::string> names;
  for (const SoundRecipe& r : set.sounds) names.emplace_back(r.name);
  return names;
}

}  // namespace platform
