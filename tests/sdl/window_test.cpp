/*
 * Checks that resizing the window enlarges the drawn art with it. The card is drawn and its width
 * measured in real output pixels, once at the starting size and once after doubling the window.
 * The test is skipped when the card art is absent or the app cannot be constructed.
 */
#include <gtest/gtest.h>

#include "platform/sdl/sdl_app.h"
#include "tests/sdl/sdl_env.h"

namespace {

// SDL's dummy video driver gives a real window surface with no display.
TEST(Window, AResizedWindowRedrawsItsArtAtTheNewScale) {
  sdltest::headless();
  platform::SpriteCatalog sprites{platform::defaultAssetsDir()};
  const char* name = "Spr_cartaReverso";
  if (sprites.info(name).frames == 0) GTEST_SKIP() << "no card back art in this tree";
  std::unique_ptr<platform::SdlApp> app;
  try {
    app = std::make_unique<platform::SdlApp>(sprites);
  } catch (const std::exception& e) {
    GTEST_SKIP() << e.what();
  }
  platform::SdlCanvas& c = app->canvas();
  EXPECT_FLOAT_EQ(c.letterbox().scale, 1.0f);

  auto drawnWidth = [&](int& outW) {
    c.beginFrame();
    platform::SpriteDraw d;
    d.sprite = name;
    d.x = 512;
    d.y = 384;
    c.drawSprite(d);
    c.endFrame();
    SDL_Renderer* r = c.renderer();
    int h = 0;
    SDL_GetRendererOutputSize(r, &outW, &h);
    // The card's opaque columns along its middle row.
    std::vector<Uint32> rowPixels(static_cast<std::size_t>(outW));
    // Reads a single row at mid-height, where the centred card lies; any non-black pixel counts as
    // card.
    SDL_Rect line{0, h / 2, outW, 1};
    SDL_RenderReadPixels(r, &line, SDL_PIXELFORMAT_ARGB8888, rowPixels.data(), outW * 4);
    int n = 0;
    for (Uint32 p : rowPixels) n += (p & 0xffffff) != 0;
    return n;
  };
  int out = 0;
  const int before = drawnWidth(out);
  EXPECT_NEAR(before, sprites.info(name).width, 2);

  SDL_Window* w = SDL_RenderGetWindow(c.renderer());
  ASSERT_NE(w, nullptr);
  // 2048 by 1536 is exactly twice 1024 by 768, so the scale becomes 2 on both axes. The canvas is
  // told through resize() before the next draw.
  SDL_SetWindowSize(w, 2048, 1536);
  SDL_PumpEvents();
  app->canvas().resize();
  EXPECT_FLOAT_EQ(c.letterbox().scale, 2.0f);
  const int after = drawnWidth(out);
  EXPECT_EQ(out, 2048);
  EXPECT_NEAR(after, 2 * sprites.info(name).width, 3);
}

}  // namespace
