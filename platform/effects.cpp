/*
 * Keeps short-lived weather and spark sprites in one list, particles_. create() adds them with
 * partly random motion and size, step() moves, fades and removes them, and draw() paints those
 * whose below flag matches. Lifetimes and speeds count calls of step(), not seconds. The list
 * stays in order of age, so create() can drop the oldest from its front once 600 are held.
 */
#include "platform/effects.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas.h"
#include "platform/random.h"

namespace platform {

namespace {
constexpr std::size_t kMaxParticles = 600;
float sizeScale(EffectSize s) {
  switch (s) {
    case EffectSize::Small:
      return 0.6f;
    case EffectSize::Medium:
      return 1.0f;
    case EffectSize::Large:
      return 1.6f;
  }
  return 1.0f;
}
}  // namespace

const std::string& Effects::spriteOf(EffectKind k) const {
  switch (k) {
    case EffectKind::Rain:
      return art_.rain;
    case EffectKind::Snow:
      return art_.snow;
    case EffectKind::Cloud:
      return art_.cloud;
    case EffectKind::Spark:
      return art_.spark;
  }
  return art_.spark;
}

void Effects::create(EffectKind kind, float x, float y, EffectSize size, Color color, bool below) {
  float s = sizeScale(size);
  auto add = [&](Particle p) {
    if (particles_.size() >= kMaxParticles) {
      // Keep the newest: an effect started every frame must not grow without end.
      particles_.erase(particles_.begin());
    }
    particles_.push_back(p);
  };
  auto r = [&](double a, double b) { return static_cast<float>(random_.real(a, b)); };
  // Rain and snow ignore x and y and start above the screen; clouds and sparks start at the point
  // given. One call adds two drops or three sparks, but a flake only about every second time and a
  // cloud about 3 times in 100. For rain and snow, size also scales the falling speed.
  switch (kind) {
    case EffectKind::Rain:
      for (int n = 0; n < 2; ++n)
        add({kind, r(-40, kScreenWidth), r(-40, -10), 2.5f * s, 16.0f * s, s * r(0.8, 1.2), 0.8f,
             0.0f, 60, color, below, 0, 0});
      break;
    case EffectKind::Snow:
      if (r(0, 1) < 0.5f)
        add({kind, r(0, kScreenWidth), -10, r(-0.6, 0.6), 1.6f * s, s * r(0.6, 1.2), 0.9f, 0.0f,
             520, color, below, r(-2, 2), r(0, 360)});
      break;
    case EffectKind::Cloud:
      if (r(0, 1) < 0.03f)
        add({kind, x, y, r(0.3, 0.8), 0, s * r(0.8, 1.3), 0.0f, 0.004f, 400, color, below, 0, 0});
      break;
    case EffectKind::Spark:
      for (int n = 0; n < 3; ++n) {
        float a = r(0, 6.2832), v = r(1.5, 4.0);
        add({kind, x, y, std::cos(a) * v, std::sin(a) * v, s * r(0.6, 1.2), 1.0f, 0.035f, 30, color,
             below, r(-8, 8), r(0, 360)});
      }
      break;
  }
}

void Effects::step() {
  for (Particle& p : particles_) {
    p.x += p.vx;
    p.y += p.vy;
    p.angle += p.spin;
    --p.life;
    // At 0.004 a step, alpha reaches the 0.5 cap after 125 steps, holds it until life is down to
    // 200 and is back at 0 with about 75 steps left.
    if (p.kind == EffectKind::Cloud) {
      // Clouds fade in for the first half of their life and out for the second.
      p.alpha = std::clamp(p.life > 200 ? p.alpha + p.fade : p.alpha - p.fade, 0.0f, 0.5f);
    } else {
      p.alpha -= p.fade;
    }
    if (p.kind == EffectKind::Spark) {
      p.vx *= 0.94f;
      p.vy *= 0.94f;
    }
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) {
                                    // Sparks lose 0.035 a step from 1.0, so the alpha test removes
                                    // them on step 29, just before their life of 30 runs out. Rain
                                    // and snow do not fade and go by age or past the bottom edge.
                                    return p.life <= 0 ||
                                           (p.alpha <= 0.0f && p.kind != EffectKind::Cloud) ||
                                           p.y > kScreenHeight + 40;
                                  }),
                   particles_.end());
}

void Effects::draw(Canvas& c, bool below) const {
  for (const Particle& p : particles_) {
    if (p.below != below) continue;
    const std::string& art = spriteOf(p.kind);
    if (art.empty()) continue;
    SpriteDraw d;
    d.sprite = art;
    d.x = p.x;
    d.y = p.y;
    d.xscale = d.yscale = p.scale;
    d.rotation = p.kind == EffectKind::Rain ? -8.0f : p.angle;
    d.tint = p.color;
    d.alpha = std::clamp(p.alpha, 0.0f, 1.0f);
    c.drawSprite(d);
  }
}

}  // namespace platform
