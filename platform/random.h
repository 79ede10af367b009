#pragma once
#include <cstdint>
#include <initializer_list>
#include <random>

namespace platform {

// The game's one source of randomness, seedable so that tests repeat.
class Random {
 public:
  explicit Random(std::uint64_t seed = 12345) : engine_(seed) {}
  // Uniform real in [a, b].
  double real(double a, double b) {
    if (b < a) std::swap(a, b);
    return std::uniform_real_distribution<double>(a, b)(engine_);
  }
  template <class T>
  T choose(std::initializer_list<T> values) {
    std::uniform_int_distribution<std::size_t> d(0, values.size() - 1);
    return *(values.begin() + d(engine_));
  }
  void seed(std::uint64_t s) { engine_.seed(s); }
  // An unpredictable seed, unless the source is pinned for tests.
  void randomize() {
    ++randomizeCount_;
    if (pinned_) {
      engine_.seed(pinnedSeed_);
      return;
    }
    std::random_device rd;
    engine_.seed((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
  }
  void pin(std::uint64_t s) {
    pinned_ = true;
    pinnedSeed_ = s;
    engine_.seed(s);
  }
  // How often randomize() ran; lets a test see that a screen reseeded.
  int randomizeCount() const { return randomizeCount_; }

 private:
  std::mt19937_64 engine_;
  bool pinned_ = false;
  std::uint64_t pinnedSeed_ = 0;
  int randomizeCount_ = 0;
};

}  // namespace platform
