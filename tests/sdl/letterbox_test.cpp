#include <gtest/gtest.h>

#include <cmath>

#include "platform/sdl/letterbox.h"
#include "platform/sdl/sdl_app.h"

namespace {

using platform::Letterbox;
using platform::PointerEvent;
using platform::PointerMapper;

struct Size {
  int w, h;
};

class Letterboxing : public ::testing::TestWithParam<Size> {};

TEST_P(Letterboxing, ThePictureKeepsItsShapeCentredBetweenEqualBars) {
  const Size s = GetParam();
  Letterbox lb = Letterbox::fit(s.w, s.h);
  // One axis is filled, the other has bars that differ by at most a pixel.
  EXPECT_TRUE(lb.width == s.w || lb.height == s.h);
  EXPECT_LE(std::abs((s.w - lb.width - lb.offsetX) - lb.offsetX), 1);
  EXPECT_LE(std::abs((s.h - lb.height - lb.offsetY) - lb.offsetY), 1);
  EXPECT_NEAR(static_cast<double>(lb.width) / lb.height, 1024.0 / 768.0, 0.01);
}

TEST_P(Letterboxing, PointerCornersAndCentreLandOnTheLogicalScreen) {
  const Size s = GetParam();
  Letterbox lb = Letterbox::fit(s.w, s.h);
  PointerMapper::Output o{lb, s.w, s.h, s.w, s.h};
  PointerMapper mapper;
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = 0;
  struct P {
    int px, py;
    float lx, ly;
  } points[] = {{lb.offsetX, lb.offsetY, 0, 0},
                {lb.offsetX + lb.width, lb.offsetY + lb.height, 1024, 768},
                {s.w / 2, s.h / 2, 512, 384}};
  for (const P& p : points) {
    e.button.x = p.px;
    e.button.y = p.py;
    PointerEvent out;
    ASSERT_TRUE(mapper.map(e, o, out));
    EXPECT_EQ(out.kind, PointerEvent::Kind::Down);
    // Within a pixel of the window, as a logical distance.
    EXPECT_NEAR(out.x, p.lx, 1.0 / lb.scale + 0.01);
    EXPECT_NEAR(out.y, p.ly, 1.0 / lb.scale + 0.01);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, Letterboxing,
                         ::testing::Values(Size{1024, 768}, Size{2048, 1536}, Size{1920, 1080},
                                           Size{800, 1280}, Size{640, 480}, Size{2560, 1600},
                                           Size{1366, 768}));

TEST(Letterbox, AWideWindowHasBarsLeftAndRight) {
  Letterbox lb = Letterbox::fit(1920, 1080);
  EXPECT_FLOAT_EQ(lb.scale, 1080.0f / 768);
  EXPECT_EQ(lb.height, 1080);
  EXPECT_EQ(lb.width, 1440);
  EXPECT_EQ(lb.offsetX, 240);
  EXPECT_EQ(lb.offsetY, 0);
  float x, y;
  lb.toLogical(100, 540, x, y);  // on the left bar
  EXPECT_LT(x, 0);
}

TEST(StartWindow, OpensAtTheLargestSizeOfTheScreensShapeThatFitsTheDisplay) {
  struct Case {
    int usableW, usableH, frameW, frameH;
    int w, h;
  } cases[] = {
      {1920, 1040, 2, 30, 1024, 768},  // room enough: the logical size
      {1024, 768, 0, 0, 1024, 768},    // exactly enough
      {800, 600, 0, 0, 800, 600},      // smaller, same shape
      {1366, 728, 0, 28, 933, 700},    // a laptop's panel less its task bar, a title bar
      {1024, 740, 0, 0, 986, 740},     // only a little too low
      {640, 1000, 10, 40, 630, 472},   // upright: the width decides
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    platform::startWindowSize(c.usableW, c.usableH, c.frameW, c.frameH, w, h);
    SCOPED_TRACE(std::to_string(c.usableW) + "x" + std::to_string(c.usableH));
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    // The window and its frame stay on the display.
    EXPECT_LE(w + c.frameW, std::max(c.usableW, 1024));
    EXPECT_LE(h + c.frameH, std::max(c.usableH, 768));
  }
}

TEST(Letterbox, HighDensityWindowsMapPointsThroughThePixelRatio) {
  // A window of 960x540 points drawn with 1920x1080 pixels.
  Letterbox lb = Letterbox::fit(1920, 1080);
  PointerMapper::Output o{lb, 960, 540, 1920, 1080};
  PointerMapper mapper;
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = 0;
  e.motion.x = 480;
  e.motion.y = 270;
  PointerEvent out;
  ASSERT_TRUE(mapper.map(e, o, out));
  EXPECT_EQ(out.kind, PointerEvent::Kind::Move);
  EXPECT_NEAR(out.x, 512, 0.01);
  EXPECT_NEAR(out.y, 384, 0.01);
}

TEST(Letterbox, TheFirstFingerDrivesThePointerAndCopiesAreDropped) {
  Letterbox lb = Letterbox::fit(2048, 1536);
  PointerMapper::Output o{lb, 2048, 1536, 2048, 1536};
  PointerMapper mapper;
  PointerEvent out;
  auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  };
  ASSERT_TRUE(mapper.map(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f), o, out));
  EXPECT_EQ(out.kind, PointerEvent::Kind::Down);
  EXPECT_NEAR(out.x, 256, 0.01);
  EXPECT_NEAR(out.y, 384, 0.01);
  // A second finger while the first is down changes nothing.
  EXPECT_FALSE(mapper.map(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), o, out));
  EXPECT_FALSE(mapper.map(finger(SDL_FINGERUP, 8, 0.9f, 0.9f), o, out));
  // SDL's mouse copy of the touch is not a second press.
  SDL_Event copy{};
  copy.type = SDL_MOUSEBUTTONDOWN;
  copy.button.which = SDL_TOUCH_MOUSEID;
  copy.button.button = SDL_BUTTON_LEFT;
  EXPECT_FALSE(mapper.map(copy, o, out));
  ASSERT_TRUE(mapper.map(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), o, out));
  EXPECT_EQ(out.kind, PointerEvent::Kind::Move);
  EXPECT_NEAR(out.x, 512, 0.01);
  ASSERT_TRUE(mapper.map(finger(SDL_FINGERUP, 7, 0.5f, 0.5f), o, out));
  EXPECT_EQ(out.kind, PointerEvent::Kind::Up);
  // Once lifted, the next finger takes over.
  EXPECT_TRUE(mapper.map(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), o, out));
}

}  // namespace
