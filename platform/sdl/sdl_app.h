#pragma once
#include <functional>
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/engine.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/sdl_canvas.h"
#include "platform/sdl/sdl_text_dialog.h"
#include "platform/types.h"

namespace platform {

// Mouse and the first finger of a touch both drive the one primary pointer.
// SDL also makes mouse events out of touches (and touches out of mouse clicks
// on some systems); those copies are dropped so that one tap is one press.
class PointerMapper {
 public:
  struct Output {
    Letterbox letterbox;
    int windowWidth = kScreenWidth, windowHeight = kScreenHeight;  // points
    int pixelWidth = kScreenWidth, pixelHeight = kScreenHeight;    // drawable pixels
  };
  // True when the event moved the primary pointer; `out` is in logical pixels.
  bool map(const SDL_Event& e, const Output& o, PointerEvent& out);

 private:
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
};

// The window, its renderer and canvas, and the outer loop: the game's frames
// run at a fixed 60 a second whatever the display's rate, one Engine::frame()
// per step of a fixed-step clock.
class SdlApp {
 public:
  explicit SdlApp(const SpriteCatalog& sprites, const std::string& title = "");
  ~SdlApp();
  SdlApp(const SdlApp&) = delete;
  SdlApp& operator=(const SdlApp&) = delete;

  SdlCanvas& canvas() { return *canvas_; }
  SdlTextDialog& dialog() { return dialog_; }

  // One pass: the pending events, then the frames that are due (drawing only
  // the last of them). False once the window closed or the game ended. Never
  // waits, so a browser's main loop can call it directly.
  bool tick(Engine& engine);
  // tick() until the end (or until keepGoing says no), resting between frames.
  void run(Engine& engine, const std::function<bool()>& keepGoing = {});

 private:
  void handle(const SDL_Event& e, Engine& engine);
  PointerMapper::Output output() const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlCanvas> canvas_;
  SdlTextDialog dialog_;
  PointerMapper pointer_;
  bool quit_ = false;
  bool fitted_ = false;  // the window's frame known and allowed for
  Uint64 last_ = 0, accumulated_ = 0;
};

}  // namespace platform
