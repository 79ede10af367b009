// Renders one SVG frame the way the game does (SDL2_image's sized SVG loader
// at the requested pixel size), optionally multiplied by a tint colour, onto a
// dark pitch green so that transparent parts and soft edges show.
//
//   svg_preview [-a] in.svg out.png [scale] [r g b]
//
// -a keeps the transparency instead of painting the ground, so that layers
// (a card background, a tinted shirt, the frame over it) can be stacked the
// way the game stacks them.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The pitch colour behind most sprites in the game; previews on it show
// whether an edge that looks fine on white disappears on the real ground.
constexpr Uint8 kBackR = 18, kBackG = 58, kBackB = 30;

int usage() {
  std::fprintf(stderr, "usage: svg_preview [-a] in.svg out.png [scale] [r g b]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool keepAlpha = false;
  if (argc > 1 && std::string(argv[1]) == "-a") {
    keepAlpha = true;
    --argc;
    ++argv;
  }
  if (argc != 3 && argc != 4 && argc != 7) return usage();
  const std::string in = argv[1];
  const std::string out = argv[2];
  const double scale = argc >= 4 ? std::atof(argv[3]) : 1.0;
  int tint[3] = {255, 255, 255};
  if (argc == 7)
    for (int i = 0; i < 3; ++i) tint[i] = std::clamp(std::atoi(argv[4 + i]), 0, 255);
  if (!(scale > 0.0)) return usage();

  // Unsized load first: nanosvg then rasterises at the root's own width and
  // height, which is the sprite's logical size.
  SDL_RWops* rw = SDL_RWFromFile(in.c_str(), "rb");
  if (!rw) {
    std::fprintf(stderr, "%s: %s\n", in.c_str(), SDL_GetError());
    return 1;
  }
  SDL_Surface* natural = IMG_LoadSVG_RW(rw);
  SDL_RWclose(rw);
  if (!natural) {
    std::fprintf(stderr, "%s: %s\n", in.c_str(), IMG_GetError());
    return 1;
  }
  const int w = std::max(1, static_cast<int>(std::lround(natural->w * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(natural->h * scale)));
  SDL_FreeSurface(natural);

  rw = SDL_RWFromFile(in.c_str(), "rb");
  if (!rw) {
    std::fprintf(stderr, "%s: %s\n", in.c_str(), SDL_GetError());
    return 1;
  }
  SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (!loaded) {
    std::fprintf(stderr, "%s: %s\n", in.c_str(), IMG_GetError());
    return 1;
  }

  SDL_Surface* src = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!src || !dst) {
    std::fprintf(stderr, "%s\n", SDL_GetError());
    return 1;
  }

  SDL_LockSurface(src);
  SDL_LockSurface(dst);
  for (int y = 0; y < src->h; ++y) {
    const Uint8* s = static_cast<const Uint8*>(src->pixels) + y * src->pitch;
    Uint8* d = static_cast<Uint8*>(dst->pixels) + y * dst->pitch;
    for (int x = 0; x < src->w; ++x, s += 4, d += 4) {
      const int a = s[3];
      const int back[3] = {kBackR, kBackG, kBackB};
      for (int c = 0; c < 3; ++c) {
        // Colour modulation as SDL applies it to a texture, then
        // ordinary alpha blending over the ground.
        const int lit = s[c] * tint[c] / 255;
        d[c] = keepAlpha ? static_cast<Uint8>(lit)
                         : static_cast<Uint8>((lit * a + back[c] * (255 - a)) / 255);
      }
      d[3] = keepAlpha ? static_cast<Uint8>(a) : 255;
    }
  }
  SDL_UnlockSurface(dst);
  SDL_UnlockSurface(src);

  const int rc = IMG_SavePNG(dst, out.c_str());
  if (rc != 0) std::fprintf(stderr, "%s: %s\n", out.c_str(), IMG_GetError());
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
  return rc == 0 ? 0 : 1;
}
