/*
 * Checks how the canvas draws sprites by reading back offscreen frames. The tint and opacity tests
 * rasterise the same SVG art through SDL_image and use it as a mask: its alpha tells which screen
 * pixels are fully covered and can be compared most strictly. The last test asks for a sprite name
 * that does not exist and expects a black frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/sdl/sdl_env.h"

namespace {

using platform::Color;
using sdltest::pixel;
using sdltest::rgb;

class Sprites : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Must precede SDL_Init, which reads the driver choice from the environment.
    sdltest::headless();
    SDL_Init(SDL_INIT_VIDEO);
  }
  platform::SpriteCatalog sprites{platform::defaultAssetsDir()};

  // The art as SDL_image rasterises it, at its logical size.
  SDL_Surface* art(const char* name, int frame) {
    // The caller owns the returned surface and frees it. The logical size is cut to whole pixels
    // for the rasteriser.
    const auto& info = sprites.info(name);
    SDL_RWops* rw = SDL_RWFromFile(sprites.framePath(name, frame).c_str(), "rb");
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, int(info.width), int(info.height));
    // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here.
    SDL_RWclose(rw);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return argb;
  }
};

TEST_F(Sprites, ATintedSpriteIsTheArtMultipliedByTheTint) {
  const char* name = "Spr_fondoCamiseta";
  const auto& info = sprites.info(name);
  if (info.frames == 0) GTEST_SKIP() << "no shirt art in this tree";
  SDL_Surface* ref = art(name, 0);
  ASSERT_NE(ref, nullptr);

  const Color back{30, 60, 40};
  for (Color tint : {Color{225, 55, 55}, Color{64, 77, 255}, Color{250, 230, 20}}) {
    auto canvas = platform::SdlCanvas::offscreen(sprites);
    ASSERT_TRUE(canvas);
    canvas->beginFrame();
    canvas->fillRect(platform::Rect{0, 0, 1024, 768}, back, 1);
    platform::SpriteDraw d;
    d.sprite = name;
    d.x = 512;
    d.y = 384;
    d.tint = tint;
    canvas->drawSprite(d);
    canvas->endFrame();
    SDL_Surface* shown = canvas->surface();

    // The sprite is expected centred on its x and y, so the art's top-left corner lies half its
    // size before them.
    const int left = 512 - ref->w / 2, top = 384 - ref->h / 2;
    int opaque = 0;
    for (int y = 0; y < ref->h; ++y)
      for (int x = 0; x < ref->w; ++x) {
        Uint32 p = pixel(ref, x, y);
        int a = p >> 24;
        auto src = rgb(p);
        auto got = rgb(pixel(shown, left + x, top + y));
        // Adding 127 rounds the division to the nearest value: 128 * 225 = 28800 gives 113, where
        // plain division would give 112.
        const int want[3] = {(src.r * tint.r + 127) / 255, (src.g * tint.g + 127) / 255,
                             (src.b * tint.b + 127) / 255};
        const int bg[3] = {back.r, back.g, back.b};
        const int have[3] = {got.r, got.g, got.b};
        for (int ch = 0; ch < 3; ++ch) {
          // Opaque pixels must match exactly, since no background shows through. A red of 225 at a
          // = 128 over 30 should come near 127.9, within the slack.
          if (a == 255) {
            EXPECT_EQ(have[ch], want[ch]) << "at " << x << "," << y;
          } else {
            // Blended over the background by the art's opacity (SDL divides by
            // 256 and rounds down, hence the slack).
            float exact = bg[ch] + (want[ch] - bg[ch]) * a / 255.0f;
            EXPECT_NEAR(have[ch], exact, 3.0) << "at " << x << "," << y;
          }
        }
        if (a == 255) ++opaque;
      }
    // Over a quarter of the box must be opaque, or the exact comparison would have tested too
    // little.
    EXPECT_GT(opaque, ref->w * ref->h / 4);
  }
  SDL_FreeSurface(ref);
}

TEST_F(Sprites, HalfOpacityBlendsHalfway) {
  const char* name = "Spr_cartaReverso";
  if (sprites.info(name).frames == 0) GTEST_SKIP() << "no card back art in this tree";
  SDL_Surface* ref = art(name, 0);
  auto full = platform::SdlCanvas::offscreen(sprites);
  auto half = platform::SdlCanvas::offscreen(sprites);
  const Color back{200, 200, 200};
  // Both canvases get the same background and position, so alpha is the only difference between
  // the frames.
  for (auto [c, alpha] : {std::pair{full.get(), 1.0f}, std::pair{half.get(), 0.5f}}) {
    c->beginFrame();
    c->fillRect(platform::Rect{0, 0, 1024, 768}, back, 1);
    platform::SpriteDraw d;
    d.sprite = name;
    d.x = 300;
    d.y = 300;
    d.alpha = alpha;
    c->drawSprite(d);
    c->endFrame();
  }
  const int left = 300 - ref->w / 2, top = 300 - ref->h / 2;
  int checked = 0;
  for (int y = 0; y < ref->h; ++y)
    for (int x = 0; x < ref->w; ++x) {
      // Partly transparent pixels are skipped because the background already shows in them at full
      // opacity. For the rest, 100 in the full frame means about 150 in the half one.
      if ((pixel(ref, x, y) >> 24) != 255) continue;
      auto f = rgb(pixel(full->surface(), left + x, top + y));
      auto h = rgb(pixel(half->surface(), left + x, top + y));
      EXPECT_NEAR(h.r, (f.r + back.r) / 2.0, 1.5);
      EXPECT_NEAR(h.g, (f.g + back.g) / 2.0, 1.5);
      EXPECT_NEAR(h.b, (f.b + back.b) / 2.0, 1.5);
      ++checked;
    }
  EXPECT_GT(checked, 1000);
  SDL_FreeSurface(ref);
}

TEST_F(Sprites, AMissingSpriteDrawsNothing) {
  auto canvas = platform::SdlCanvas::offscreen(sprites);
  canvas->beginFrame();
  platform::SpriteDraw d;
  d.sprite = "Spr_noSuchThing";
  d.x = 512;
  d.y = 384;
  canvas->drawSprite(d);
  canvas->endFrame();
  SDL_Surface* s = canvas->surface();
  // Every seventh pixel in both directions is sampled, and the mask leaves alpha out of the
  // comparison.
  for (int y = 0; y < s->h; y += 7)
    for (int x = 0; x < s->w; x += 7) ASSERT_EQ(pixel(s, x, y) & 0xffffff, 0u);
}

}  // namespace
