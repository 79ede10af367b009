#include "platform/sdl/sdl_app.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace platform {

namespace {
constexpr int kMaxCatchUp = 4;  // after a stall the game slows down rather than racing

// Without a render node there is no GPU to draw with: OpenGL would be Mesa's
// rasteriser on the CPU, which costs more than SDL's own software renderer and
// takes far longer to start (it compiles its shaders).
bool gpuFound() {
#ifdef __linux__
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
  // Windows' Linux subsystem reaches its GPU through this node instead.
  return std::filesystem::exists("/dev/dxg", ec);
#else
  return true;
#endif
}

// An OpenGL that draws on the CPU all the same (a display with no GPU of its
// own, such as a virtual frame buffer on a machine that has one).
bool drawsOnTheCpu(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  const char* n = reinterpret_cast<const char*>(name);
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (std::strstr(n, soft)) return true;
  return false;
}

SDL_Renderer* softwareRenderer(SDL_Window* w) {
  // Draw straight into the window's own frame buffer, not through a hidden
  // OpenGL renderer that SDL would otherwise put behind it.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  return SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
}

// The cheapest renderer that draws the game: the GPU's where there is one,
// else SDL's software renderer. A renderer named in SDL's own setting wins.
SDL_Renderer* createRenderer(SDL_Window* w) {
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool chosen = asked && *asked;
  SDL_Renderer* r = nullptr;
  if (chosen || gpuFound()) {
    r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (r && !chosen && drawsOnTheCpu(r)) {
      SDL_DestroyRenderer(r);
      r = nullptr;
    }
  }
  if (!r) r = softwareRenderer(w);
  return r;
}

// Opens the window no larger than the display's usable area, frame included.
void fitToDisplay(SDL_Window* w) {
  const int display = std::max(0, SDL_GetWindowDisplayIndex(w));
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) != 0)
    top = left = bottom = right = 0;
  int width = 0, height = 0;
  startWindowSize(usable.w, usable.h, left + right, top + bottom, width, height);
  int cw = 0, ch = 0;
  SDL_GetWindowSize(w, &cw, &ch);
  if (cw == width && ch == height) return;
  SDL_SetWindowSize(w, width, height);
  SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                        SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

}  // namespace

bool PointerMapper::map(const SDL_Event& e, const Output& o, PointerEvent& out) {
  auto fromWindow = [&](float wx, float wy) {
    windowToLogical(o.letterbox, o.windowWidth, o.windowHeight, o.pixelWidth, o.pixelHeight, wx, wy,
                    out.x, out.y);
  };
  auto fromTouch = [&](float nx, float ny) {
    // Touch positions are fractions of the window.
    o.letterbox.toLogical(nx * o.pixelWidth, ny * o.pixelHeight, out.x, out.y);
  };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      out.kind = e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up;
      fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      out.kind = PointerEvent::Kind::Move;
      fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      return true;
    case SDL_FINGERDOWN:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || fingerDown_) return false;
      fingerDown_ = true;
      finger_ = e.tfinger.fingerId;
      out.kind = PointerEvent::Kind::Down;
      fromTouch(e.tfinger.x, e.tfinger.y);
      return true;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || !fingerDown_ || e.tfinger.fingerId != finger_)
        return false;
      if (e.type == SDL_FINGERUP) fingerDown_ = false;
      out.kind = e.type == SDL_FINGERUP ? PointerEvent::Kind::Up : PointerEvent::Kind::Move;
      fromTouch(e.tfinger.x, e.tfinger.y);
      return true;
    default:
      return false;
  }
}

SdlApp::SdlApp(const SpriteCatalog& sprites, const std::string& title) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
    throw std::runtime_error(std::string("SDL_Init: ") + SDL_GetError());
  int width = kScreenWidth, height = kScreenHeight;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
    startWindowSize(usable.w, usable.h, 0, 0, width, height);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) throw std::runtime_error(std::string("SDL_CreateWindow: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window_, 320, 240);
  // Its frame is known once it is on the screen.
  fitToDisplay(window_);
  renderer_ = createRenderer(window_);
  if (!renderer_) throw std::runtime_error(std::string("SDL_CreateRenderer: ") + SDL_GetError());
  canvas_ = std::make_unique<SdlCanvas>(renderer_, sprites);
}

SdlApp::~SdlApp() {
  canvas_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

PointerMapper::Output SdlApp::output() const {
  PointerMapper::Output o;
  o.letterbox = canvas_->letterbox();
  SDL_GetWindowSize(window_, &o.windowWidth, &o.windowHeight);
  SDL_GetRendererOutputSize(renderer_, &o.pixelWidth, &o.pixelHeight);
  return o;
}

void SdlApp::handle(const SDL_Event& e, Engine& engine) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) canvas_->resize();
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
        // Some window managers tell the frame's size only once the window is up.
        if (!fitted_) fitToDisplay(window_);
        fitted_ = true;
        canvas_->invalidate();
      }
      return;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The renderer lost its textures; they are made again on demand.
      canvas_->clearCaches();
      return;
    case SDL_TEXTINPUT:
      if (dialog_.isOpen()) dialog_.textInput(e.text.text);
      return;
    case SDL_KEYDOWN: {
      if (!dialog_.isOpen()) return;
      using K = TextDialog::Key;
      switch (e.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          dialog_.key(K::Enter);
          break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
          dialog_.key(K::Escape);
          break;
        case SDLK_BACKSPACE:
          dialog_.key(K::Backspace);
          break;
        case SDLK_DELETE:
          dialog_.key(K::Delete);
          break;
        case SDLK_LEFT:
          dialog_.key(K::Left);
          break;
        case SDLK_RIGHT:
          dialog_.key(K::Right);
          break;
        case SDLK_HOME:
          dialog_.key(K::Home);
          break;
        case SDLK_END:
          dialog_.key(K::End);
          break;
        default:
          break;
      }
      return;
    }
    default: {
      PointerEvent p;
      if (pointer_.map(e, output(), p)) engine.pointer(p);
      return;
    }
  }
}

bool SdlApp::tick(Engine& engine) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e, engine);
  if (quit_ || engine.ended()) return false;

  const Uint64 now = SDL_GetPerformanceCounter();
  const Uint64 step = SDL_GetPerformanceFrequency() / kFramesPerSecond;
  if (last_ == 0) {
    last_ = now;
    accumulated_ = step;  // the very first pass shows a frame at once
  }
  accumulated_ += now - last_;
  last_ = now;
  if (accumulated_ > step * kMaxCatchUp) accumulated_ = step * kMaxCatchUp;
  const int due = static_cast<int>(accumulated_ / step);
  for (int i = 0; i < due; ++i) {
    canvas_->setSkipDrawing(i + 1 < due);
    engine.frame();
    accumulated_ -= step;
    if (engine.ended()) break;
  }
  canvas_->setSkipDrawing(false);
  return !engine.ended();
}

void SdlApp::run(Engine& engine, const std::function<bool()>& keepGoing) {
  while (tick(engine) && (!keepGoing || keepGoing())) {
    const Uint64 step = SDL_GetPerformanceFrequency() / kFramesPerSecond;
    const Uint64 elapsed = SDL_GetPerformanceCounter() - last_ + accumulated_;
    if (elapsed < step) {
      Uint32 ms = static_cast<Uint32>((step - elapsed) * 1000 / SDL_GetPerformanceFrequency());
      // A vsynced present has usually waited already; rest only what is left,
      // and never spin through the last millisecond: a frame a little late is
      // caught up by the fixed-step clock, a spinning loop costs a core.
      SDL_Delay(ms > 1 ? ms - 1 : 1);
    }
  }
}

}  // namespace platform
