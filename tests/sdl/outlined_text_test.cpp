/*
 * Checks the canvas's outlined text against a picture composited in the test itself. Each case
 * paints the same striped background on two offscreen canvases and puts the text on only one. The
 * bare canvas supplies the starting colours, onto which the test blends the glyphs in floating
 * point. The two results are then compared pixel by pixel, including a margin round the text.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/shell/fuentes.h"
#include "platform/sdl/sdl_handles.h"
#include "tests/sdl/sdl_env.h"

namespace {

using platform::Color;
using sdltest::pixel;
using sdltest::rgb;

// A width of 0 still puts one outline-coloured draw under the fill, which shows along the soft
// edges of the glyphs.
struct Case {
  int width;
  Color fill, outline;
  const char* text;
};

// A background with structure, so that blending mistakes show.
void background(platform::SdlCanvas& c) {
  c.beginFrame();
  // Sixteen strips of 64 span 1024 pixels. In the last one (i = 15) red reaches 240 and green
  // falls to 65, so neither wraps in its byte.
  for (int i = 0; i < 16; ++i)
    c.fillRect(platform::Rect{i * 64.0f, 0, i * 64.0f + 64, 768},
               Color{static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(200 - i * 9), 90},
               1);
}

class OutlinedText : public ::testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() {
    // SDL picks its video driver during SDL_Init, so the environment has to be set first.
    sdltest::headless();
    SDL_Init(SDL_INIT_VIDEO);
    TTF_Init();
  }
  platform::SpriteCatalog sprites{platform::defaultAssetsDir()};
};

// The picture the outlined text stands for, made independently of the canvas:
// the glyphs drawn at every offset within the width in the outline colour and
// then once in the fill colour, each draw composited exactly onto the screen.
TEST_P(OutlinedText, IsTheTextDrawnAtEveryOffsetThenFilled) {
  const Case k = GetParam();
  const int x = 400, y = 300;

  auto canvas = platform::SdlCanvas::offscreen(sprites);
  auto plain = platform::SdlCanvas::offscreen(sprites);
  ASSERT_TRUE(canvas && plain);
  background(*plain);
  plain->endFrame();
  background(*canvas);
  canvas->setFonts(game::kFuentes);
  canvas->setFont(game::kFont2);
  canvas->drawOutlinedText(x, y, k.text, k.width, k.fill, k.outline);
  canvas->endFrame();

  TTF_Font* font =
      TTF_OpenFont(platform::findFontFile(true).c_str(), game::fuente(game::kFont2).pixelSize);
  ASSERT_NE(font, nullptr);
  // White is a placeholder: only the alpha, each pixel's coverage, is read later, and draw()
  // supplies the colour.
  const platform::SurfacePtr rendered(
      TTF_RenderUTF8_Blended(font, k.text, SDL_Color{255, 255, 255, 255}));
  ASSERT_NE(rendered, nullptr);
  // pixel() reads 32-bit words and draw() takes alpha from the top byte, so the layout must be
  // ARGB8888.
  const platform::SurfacePtr converted(
      SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  TTF_CloseFont(font);
  ASSERT_NE(converted, nullptr);
  SDL_Surface* glyphs = converted.get();

  SDL_Surface* bg = plain->surface();
  SDL_Surface* shown = canvas->surface();
  const int m = k.width;
  // Leaves room for the outline on both sides: glyphs 50 wide with m = 2 give W = 54, and the
  // rightmost draw covers columns 4 to 53.
  const int W = glyphs->w + 2 * m, H = glyphs->h + 2 * m;
  std::vector<float> expect(static_cast<std::size_t>(W) * H * 3);
  for (int py = 0; py < H; ++py)
    for (int px = 0; px < W; ++px) {
      auto b = rgb(pixel(bg, x - m + px, y - m + py));
      float* e = &expect[(static_cast<std::size_t>(py) * W + px) * 3];
      e[0] = b.r, e[1] = b.g, e[2] = b.b;
    }
  // Blends in place over what earlier draws left. Nothing checks bounds, so ox and oy must stay
  // within 0 and 2 * m.
  auto draw = [&](int ox, int oy, Color c) {
    for (int gy = 0; gy < glyphs->h; ++gy)
      for (int gx = 0; gx < glyphs->w; ++gx) {
        float a = (pixel(glyphs, gx, gy) >> 24) / 255.0f;
        float* e = &expect[(static_cast<std::size_t>(oy + gy) * W + (ox + gx)) * 3];
        e[0] = c.r * a + e[0] * (1 - a);
        e[1] = c.g * a + e[1] * (1 - a);
        e[2] = c.b * a + e[2] * (1 - a);
      }
  };
  // Width 2 makes 25 draws. They share one colour, so their order is free, but the fill must come
  // after them.
  for (int dx = -k.width; dx <= k.width; ++dx)
    for (int dy = -k.width; dy <= k.width; ++dy) draw(m + dx, m + dy, k.outline);
  draw(m, m, k.fill);

  int changed = 0, worst = 0;
  // In the 4-pixel margin e stays the bare background, so ink spilling past the outline counts as
  // an error.
  for (int py = -4; py < H + 4; ++py)
    for (int px = -4; px < W + 4; ++px) {
      auto s = rgb(pixel(shown, x - m + px, y - m + py));
      auto b = rgb(pixel(bg, x - m + px, y - m + py));
      float e[3] = {float(b.r), float(b.g), float(b.b)};
      if (px >= 0 && py >= 0 && px < W && py < H)
        std::copy_n(&expect[(static_cast<std::size_t>(py) * W + px) * 3], 3, e);
      int got[3] = {s.r, s.g, s.b};
      for (int ch = 0; ch < 3; ++ch)
        worst = std::max(worst, std::abs(got[ch] - static_cast<int>(e[ch] + 0.5f)));
      if (s.r != b.r || s.g != b.g || s.b != b.b) ++changed;
    }
  // The picture drew something text-sized, and nowhere strays from the exact
  // composite by more than the 8-bit roundings of baking the texture and of
  // putting it on screen.
  EXPECT_GT(changed, glyphs->w * 4);
  EXPECT_LE(worst, 3);
}

INSTANTIATE_TEST_SUITE_P(Widths, OutlinedText,
                         ::testing::Values(Case{0, {0, 0, 0}, {255, 255, 255}, "Nivel 23"},
                                           Case{1, {255, 255, 255}, {0, 0, 0}, "EQUIPO 1"},
                                           Case{2, {0, 0, 0}, {255, 255, 255}, "Pérez Ñúñez"},
                                           Case{3, {255, 255, 0}, {0, 0, 0}, "ATACAS"},
                                           Case{2, {0, 255, 0}, {0, 0, 0}, "100"}));

}  // namespace
