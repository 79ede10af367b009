#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"

namespace platform {

class Canvas;
class Random;

enum class EffectKind { Rain, Snow, Cloud, Spark };
enum class EffectSize { Small, Medium, Large };

// The sprite each kind of particle is drawn with; a kind left unnamed is not drawn.
struct EffectArt {
  std::string rain, snow, cloud, spark;
};

// The built-in particle effects. Rain and snow cover the whole screen whatever
// point they are given; a cloud drifts from its point; sparks burst at theirs.
// Each call adds a few particles; the system caps the total so an effect
// started every frame stays cheap.
class Effects {
 public:
  Effects(Random& random) : random_(random) {}
  void setArt(EffectArt art) { art_ = std::move(art); }
  void create(EffectKind kind, float x, float y, EffectSize size, Color color, bool below = false);
  void step();
  void drawBelow(Canvas& c) const { draw(c, true); }
  void drawAbove(Canvas& c) const { draw(c, false); }
  void clear() { particles_.clear(); }

  struct Particle {
    EffectKind kind;
    float x, y, vx, vy;
    float scale;
    float alpha, fade;
    int life;
    Color color;
    bool below;
    float spin, angle;
  };
  const std::vector<Particle>& particles() const { return particles_; }

 private:
  void draw(Canvas& c, bool below) const;
  const std::string& spriteOf(EffectKind k) const;
  Random& random_;
  EffectArt art_;
  std::vector<Particle> particles_;
};

}  // namespace platform
