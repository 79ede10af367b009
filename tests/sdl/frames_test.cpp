/*
 * Checks what a window canvas puts on screen frame by frame: repeated frames are skipped, a lost
 * picture is repainted, and text keeps the state it was drawn with. Each test gets its own app,
 * draws between beginFrame and endFrame, and then reads pixels back through shown or looks at the
 * canvas's counters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/sdl/sdl_app.h"
#include "tests/sdl/sdl_env.h"

namespace {

using platform::Color;
using platform::Rect;

// A window's canvas on SDL's dummy video driver: a real window surface.
class WindowFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    sdltest::headless();
    try {
      app = std::make_unique<platform::SdlApp>(sprites);
    } catch (const std::exception& e) {
      // Skipping in SetUp also skips the test body, so the tests can use app without a null check.
      GTEST_SKIP() << e.what();
    }
  }
  platform::SdlCanvas& c() { return app->canvas(); }

  // What the window shows at a logical point.
  sdltest::Rgb shown(int x, int y) {
    Uint32 p = 0;
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(c().renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
    return sdltest::rgb(p);
  }
  // The box is 50 wide and high: at x = 100 it covers the point (120, 120), at x = 300 it covers
  // (320, 120) instead.
  void frameWithBoxAt(float x) {
    c().beginFrame();
    c().fillRect(Rect{x, 100, x + 50, 150}, Color{200, 40, 40}, 1);
    c().endFrame();
  }

  // Declared before app, which is built from it, and therefore destroyed after it.
  platform::SpriteCatalog sprites{platform::defaultAssetsDir()};
  std::unique_ptr<platform::SdlApp> app;
};

TEST_F(WindowFrames, OnlyAChangedFrameIsPutOnTheScreenAndALostPictureIsPaintedAgain) {
  frameWithBoxAt(100);
  EXPECT_EQ(shown(120, 120).r, 200);
  for (int i = 0; i < 5; ++i) frameWithBoxAt(100);
  EXPECT_EQ(c().stats().framesShown, 1);
  EXPECT_EQ(c().stats().framesUnchanged, 5);

  frameWithBoxAt(300);
  EXPECT_EQ(c().stats().framesShown, 2);
  EXPECT_EQ(shown(120, 120).r, 0);
  EXPECT_EQ(shown(320, 120).r, 200);

  // The window lost its picture (covered and uncovered): the same frame is drawn again.
  SDL_Surface* s = SDL_GetWindowSurface(SDL_RenderGetWindow(c().renderer()));
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 255));
  // The canvas cannot see the fill above. Without this call the next frame, equal to the last,
  // would count as unchanged and the blue would stay.
  c().invalidate();
  frameWithBoxAt(300);
  EXPECT_EQ(c().stats().framesShown, 3);
  EXPECT_EQ(shown(320, 120).r, 200);
  // A point outside the box: the background has to be repainted too.
  EXPECT_EQ(shown(10, 10).b, 0);
}

TEST_F(WindowFrames, TextIsDrawnWithTheStateItWasAskedWith) {
  c().beginFrame();
  c().setFont(2);
  c().setColor(Color{255, 0, 0});
  c().setHAlign(platform::HAlign::Left);
  c().setVAlign(platform::VAlign::Top);
  c().drawText(100, 100, "MMMMMMMM");
  // Changed before the frame reaches the screen.
  c().setColor(Color{0, 0, 255});
  // Applied to the earlier text, this would move it left of x = 100, outside the area scanned
  // below.
  c().setHAlign(platform::HAlign::Right);
  c().endFrame();
  EXPECT_EQ(c().halign(), platform::HAlign::Right);
  EXPECT_EQ(c().color(), (Color{0, 0, 255}));

  const platform::TextSize size = c().measureText("MMMMMMMM", 2);
  int red = 0, blue = 0;
  for (int y = 100; y < 100 + static_cast<int>(size.height); ++y)
    for (int x = 100; x < 100 + static_cast<int>(size.width); ++x) {
      sdltest::Rgb p = shown(x, y);
      // Each comparison adds 0 or 1. The thresholds leave out faint, blended edge pixels.
      red += p.r > 128 && p.b < 64;
      blue += p.b > 128;
    }
  EXPECT_GT(red, 50);
  EXPECT_EQ(blue, 0);
}

}  // namespace
