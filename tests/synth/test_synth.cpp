/*
 * Checks the game's synthesised sounds by measurement: names, length, loudness, stereo width,
 * clean ends and loops, pitch, sample rate and repeatability. Sounds at the default rate come from
 * sound(), which keeps them for the whole process, and small helpers split the interleaved samples
 * into channels or average them to mono. The kSounds table holds the expected names and length
 * limits that several tests walk through. Loudness limits are fractions of 16-bit full scale.
 */
#include "game/audio/sonidos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double kFull = 32767.0;
constexpr double kPi = 3.14159265358979323846;

// Synthesis of the music takes a moment; each test run makes each sound once.
const platform::Pcm& sound(const std::string& name) {
  // A std::map does not move its nodes, so references handed out earlier stay valid when later
  // sounds are added.
  static std::map<std::string, platform::Pcm> cache;
  auto it = cache.find(name);
  if (it == cache.end())
    it = cache.emplace(name, platform::synthesize(game::sonidos(), name)).first;
  return it->second;
}

double seconds(const platform::Pcm& p) {
  // The samples of all channels are interleaved, so the count is divided by the channels first:
  // 88200 stereo samples at 44100 Hz last one second.
  return static_cast<double>(p.samples.size()) / p.channels / p.sampleRate;
}

// The fixed step of 2 assumes stereo: c = 0 picks the left samples and c = 1 the right.
std::vector<double> channel(const platform::Pcm& p, int c) {
  std::vector<double> out;
  out.reserve(p.samples.size() / 2);
  for (std::size_t i = static_cast<std::size_t>(c); i < p.samples.size(); i += 2)
    out.push_back(p.samples[i]);
  return out;
}

std::vector<double> mono(const platform::Pcm& p) {
  std::vector<double> out;
  out.reserve(p.samples.size() / 2);
  for (std::size_t i = 0; i + 1 < p.samples.size(); i += 2)
    out.push_back(0.5 * (p.samples[i] + p.samples[i + 1]));
  return out;
}

// The range is half-open and must not be empty, since its length is the divisor.
double rms(const std::vector<double>& x, std::size_t from, std::size_t to) {
  double s = 0.0;
  for (std::size_t i = from; i < to; ++i) s += x[i] * x[i];
  return std::sqrt(s / static_cast<double>(to - from));
}

struct Expect {
  const char* name;
  double minSeconds, maxSeconds;
};

// What each sound is for bounds how long it may be: the tick repeats many
// times a second, the cheer fills a goal, the tunes run about a minute.
const Expect kSounds[] = {
    {"sonidoBien", 0.15, 0.40},    {"sonidoCarta", 0.10, 0.35},     {"sonidoDinero", 0.20, 0.80},
    {"sonidoInvocar", 0.50, 1.20}, {"sonidoCansancio", 0.30, 0.80}, {"sonidoCuracion", 0.03, 0.07},
    {"sonidoPitido", 0.50, 1.00},  {"celebracion", 2.0, 4.0},       {"musica1", 45.0, 75.0},
    {"musicaJuego", 45.0, 75.0},
};

// Searching backwards from position 0 can only match at the very start, which makes this a prefix
// test.
bool isMusic(const std::string& name) { return name.rfind("musica", 0) == 0; }

TEST(Synth, NamesAreExactlyTheGameSounds) {
  auto names = platform::soundNames(game::sonidos());
  std::set<std::string> got(names.begin(), names.end());
  std::set<std::string> want;
  for (const Expect& e : kSounds) want.insert(e.name);
  EXPECT_EQ(got, want);
  // The set has already dropped any duplicates, so only its size against the raw list can reveal
  // them.
  EXPECT_EQ(got.size(), names.size()) << "a name is listed twice";
}

TEST(Synth, EverySoundIsAudibleStereoOfSaneLengthAndUnclipped) {
  for (const Expect& e : kSounds) {
    SCOPED_TRACE(e.name);
    const platform::Pcm& p = sound(e.name);
    // These three stop the test on failure, because the helpers below read the samples as stereo
    // pairs.
    ASSERT_EQ(p.channels, 2);
    ASSERT_EQ(p.sampleRate, 44100);
    ASSERT_EQ(p.samples.size() % 2, 0u);
    EXPECT_GE(seconds(p), e.minSeconds);
    EXPECT_LE(seconds(p), e.maxSeconds);

    int peak = 0;
    // Widening to int matters for -32768, whose magnitude does not fit in 16 bits.
    for (std::int16_t s : p.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // Normalised with headroom: loud, but nothing sits at the rails.
    EXPECT_LT(peak, 0.95 * kFull);
    // Together the two limits keep the peak between about 16384 and 31128.
    EXPECT_GT(peak, 0.5 * kFull);
    auto m = mono(p);
    EXPECT_GT(rms(m, 0, m.size()), 0.03 * kFull);

    auto l = channel(p, 0), r = channel(p, 1);
    double diff = 0.0;
    for (std::size_t i = 0; i < l.size(); ++i) diff += std::fabs(l[i] - r[i]);
    // The average gap between left and right must exceed about 33 steps of the 16-bit scale;
    // identical channels would give 0.
    EXPECT_GT(diff / static_cast<double>(l.size()), 0.001 * kFull) << "no stereo width at all";
  }
}

TEST(Synth, OneShotsStartAndEndAtRest) {
  for (const Expect& e : kSounds) {
    if (isMusic(e.name)) continue;
    SCOPED_TRACE(e.name);
    const auto& s = sound(e.name).samples;
    // These are the left and right samples of the first and last stereo pairs. Each must stay
    // below about 328, or a one-shot would click when it starts or stops. Music is skipped because
    // it loops and need not rest at its ends.
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, s.size() - 2, s.size() - 1}) {
      EXPECT_LT(std::abs(static_cast<int>(s[i])), 0.01 * kFull);
    }
  }
}

TEST(Synth, MusicLoopsSeamlesslyWithoutDcAndWithWidth) {
  for (const char* name : {"musica1", "musicaJuego"}) {
    SCOPED_TRACE(name);
    const platform::Pcm& p = sound(name);
    for (int c = 0; c < 2; ++c) {
      auto x = channel(p, c);
      const std::size_t n = x.size();
      std::vector<double> steps;
      steps.reserve(n - 1);
      for (std::size_t i = 0; i + 1 < n; ++i) steps.push_back(std::fabs(x[i + 1] - x[i]));
      std::sort(steps.begin(), steps.end());
      // The 99th percentile of the steps between neighbouring samples. The wrap from the last
      // sample to the first must be no larger, so the seam hides among steps the music already
      // makes.
      const double typical = steps[steps.size() * 99 / 100];
      EXPECT_LE(std::fabs(x[0] - x[n - 1]), typical)
          << "the jump from the end back to the start clicks";

      // A fade at either end would be heard as a dip at every repeat. A
      // downbeat with a crash is louder than the end of a fill, but a fade
      // is an order of magnitude.
      const std::size_t w = static_cast<std::size_t>(p.sampleRate) / 4;
      double head = rms(x, 0, w), tail = rms(x, n - w, n);
      EXPECT_GT(head, 0.02 * kFull);
      EXPECT_GT(tail, 0.02 * kFull);
      EXPECT_LT(std::max(head, tail) / std::min(head, tail), 6.0);

      // A mean away from zero is a constant offset, which wastes headroom and can click when
      // playback starts or stops.
      double mean = 0.0;
      for (double v : x) mean += v;
      EXPECT_LT(std::fabs(mean / static_cast<double>(n)), 0.001 * kFull);
    }
    auto l = channel(p, 0), r = channel(p, 1);
    double lr = 0.0, ll = 0.0, rr = 0.0;
    for (std::size_t i = 0; i < l.size(); ++i) {
      lr += l[i] * r[i];
      ll += l[i] * l[i];
      rr += r[i] * r[i];
    }
    // Normalised correlation: 1 for channels that differ only in level, near 0 for unrelated ones.
    // The means are not subtracted, as the loop above expects them to be close to zero.
    double corr = lr / std::sqrt(ll * rr);
    EXPECT_LT(corr, 0.99) << "mono in disguise";
    EXPECT_GT(corr, 0.5) << "so wide it falls apart";
  }
}

TEST(Synth, WhistleEnergyLiesBetweenTwoAndFourKilohertz) {
  const platform::Pcm& p = sound("sonidoPitido");
  auto x = mono(p);
  constexpr std::size_t kFrame = 1024;
  std::vector<double> hann(kFrame);
  // The Hann window fades each block at its edges, so a tone between two bins leaks less power
  // into distant ones.
  for (std::size_t i = 0; i < kFrame; ++i) hann[i] = 0.5 - 0.5 * std::cos(2.0 * kPi * i / kFrame);
  double inBand = 0.0, total = 0.0;
  for (std::size_t at = 0; at + kFrame <= x.size(); at += kFrame) {
    // Bin 0 is the constant offset and is skipped. Bins are 44100 / 1024, about 43.07 Hz, apart,
    // so the band counted below runs from bin 47 (2024 Hz) to bin 92 (3962 Hz).
    for (std::size_t k = 1; k < kFrame / 2; ++k) {
      // Goertzel for bin k.
      double coeff = 2.0 * std::cos(2.0 * kPi * static_cast<double>(k) / kFrame);
      double s1 = 0.0, s2 = 0.0;
      for (std::size_t i = 0; i < kFrame; ++i) {
        double s0 = x[at + i] * hann[i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
      }
      double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
      double hz = static_cast<double>(k) * p.sampleRate / kFrame;
      total += power;
      if (hz >= 2000.0 && hz <= 4000.0) inBand += power;
    }
  }
  // Silence would make the ratio below a division by zero.
  ASSERT_GT(total, 0.0);
  EXPECT_GT(inBand / total, 0.7);
}

TEST(Synth, TiredToneFallsInPitch) {
  auto x = mono(sound("sonidoCansancio"));
  // Counts sign changes, about two for each cycle of a tone. Both halves last equally long, so
  // their counts compare as their pitches do.
  auto crossings = [&](std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) n += (x[i - 1] < 0.0) != (x[i] < 0.0);
    return n;
  };
  const std::size_t half = x.size() / 2;
  int first = crossings(0, half), second = crossings(half, x.size());
  EXPECT_GT(second, 20) << "the second half is not a tone";
  // The first half needs over 30% more crossings: with 100 in the second half, it must have at
  // least 131.
  EXPECT_GT(first, second * 13 / 10);
}

TEST(Synth, UnknownNamesAndRatesThrow) {
  EXPECT_THROW(platform::synthesize(game::sonidos(), "sonidoNada"), std::invalid_argument);
  EXPECT_THROW(platform::synthesize(game::sonidos(), ""), std::invalid_argument);
  // Names are case-sensitive: the same word with a small m is a real sound.
  EXPECT_THROW(platform::synthesize(game::sonidos(), "Musica1"), std::invalid_argument);
  EXPECT_THROW(platform::synthesize(game::sonidos(), "sonidoBien", 0), std::invalid_argument);
}

TEST(Synth, OtherSampleRatesKeepTheSameTiming) {
  for (const char* name : {"sonidoPitido", "musicaJuego"}) {
    SCOPED_TRACE(name);
    // Calls the synthesiser directly, since sound() keeps only the default rate. Half the rate
    // should give half the samples and the same length, within 0.2%: 0.12 s for a tune of 60 s.
    platform::Pcm p = platform::synthesize(game::sonidos(), name, 22050);
    EXPECT_EQ(p.sampleRate, 22050);
    EXPECT_NEAR(seconds(p), seconds(sound(name)), 0.002 * seconds(sound(name)));
    int peak = 0;
    for (std::int16_t s : p.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 0.5 * kFull);
    EXPECT_LT(peak, 0.95 * kFull);
  }
}

TEST(Synth, SameNameGivesTheSameSamples) {
  // One side is made afresh and the other comes from an earlier, separate synthesis, so any
  // randomness that is not repeatable would show as a difference.
  EXPECT_EQ(platform::synthesize(game::sonidos(), "celebracion").samples,
            sound("celebracion").samples);
}

}  // namespace
