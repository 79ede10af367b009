/*
 * Checks that a sprite rasterised once is reused from a folder on disk with identical pixels. The
 * test calls draw three times with the same folder: empty, filled, and after the SVG has changed.
 * Rasterisation counts of 1, 0 and 1 show which source was used.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/sdl/sdl_env.h"

namespace {

namespace fs = std::filesystem;

// The art that takes longest to rasterise, kept between runs.
constexpr const char* kArt = "Spr_fondoMenu";

struct Drawn {
  std::vector<Uint32> pixels;
  long rasterisations = 0;
};

// Makes a new canvas for every call, so that only the keep folder can carry art from one call to
// the next.
Drawn draw(const platform::SpriteCatalog& sprites, const fs::path& keep) {
  auto canvas = platform::SdlCanvas::offscreen(sprites);
  canvas->keepArtIn(keep.string());
  canvas->beginFrame();
  platform::SpriteDraw d;
  d.sprite = kArt;
  d.x = 512;
  d.y = 384;
  canvas->drawSprite(d);
  canvas->endFrame();
  // The surface belongs to the canvas, which ends with this function, so the pixels are copied
  // out.
  SDL_Surface* s = canvas->surface();
  Drawn out;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) out.pixels.push_back(sdltest::pixel(s, x, y));
  out.rasterisations = canvas->stats().rasterisations;
  return out;
}

TEST(ArtKeptOnDisk, IsThePictureRasterisedAndChangedArtIsRasterisedAnew) {
  sdltest::headless();
  SDL_Init(SDL_INIT_VIDEO);
  const fs::path base = fs::temp_directory_path() / ("cartas-art-" + std::to_string(::getpid()));
  fs::remove_all(base);
  const fs::path assets = base / "assets", keep = base / "keep";
  const platform::SpriteCatalog real(platform::defaultAssetsDir());
  if (real.info(kArt).frames == 0) GTEST_SKIP() << "no menu background in this tree";
  fs::create_directories(assets / kArt);
  // Works on a copy, because the test edits the file later and must leave the real assets alone.
  fs::copy_file(real.framePath(kArt, 0), assets / kArt / "0.svg");
  const platform::SpriteCatalog sprites(assets.string());

  const Drawn first = draw(sprites, keep);
  EXPECT_EQ(first.rasterisations, 1);
  const Drawn again = draw(sprites, keep);
  EXPECT_EQ(again.rasterisations, 0);
  EXPECT_TRUE(again.pixels == first.pixels);

  // The same picture in a file that differs: the kept one no longer applies.
  std::ofstream(assets / kArt / "0.svg", std::ios::app) << "<!-- edited -->\n";
  // The catalog is not rebuilt, so the edit has to be noticed from the file itself.
  const Drawn edited = draw(sprites, keep);
  EXPECT_EQ(edited.rasterisations, 1);
  EXPECT_TRUE(edited.pixels == first.pixels);
  fs::remove_all(base);
}

}  // namespace
