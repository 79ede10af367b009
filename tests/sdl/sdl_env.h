#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <memory>

#include "platform/sdl/sdl_canvas.h"
#include "platform/sprites.h"

namespace sdltest {

// Headless: no display, no sound card, whatever the machine running the tests has.
inline void headless(const char* audioDriver = "dummy") {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", audioDriver, 1);
}

inline Uint32 pixel(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

struct Rgb {
  int r, g, b;
};
inline Rgb rgb(Uint32 v) { return {int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff)}; }

}  // namespace sdltest
