/*
 * Runs the real game without a window, for screenshots and benchmarks. Game wires the engine to an
 * offscreen canvas, scripted server replies, a fixed clock and a pinned random seed, with a
 * temporary folder for the save file. Save values and replies go in first, then enter builds a
 * room, and frames, press and click move it on. Drawing passes through TeeCanvas, which can note
 * the sprites on their way to the SDL canvas.
 */
#include "tools/screenshot/headless_game.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace headless {

std::string ScriptedHttp::endpointOf(const std::string& url) {
  std::size_t q = url.find(".php");
  std::string head = url.substr(0, q);
  std::size_t slash = head.rfind('/');
  return slash == std::string::npos ? head : head.substr(slash + 1);
}

// An id is used up even when no reply is set. The body is copied, so one reply serves repeated
// requests.
int ScriptedHttp::get(const std::string& url) {
  int id = next_++;
  auto it = replies_.find(endpointOf(url));
  if (it != replies_.end()) pending_.push_back({id, 0, it->second});
  return id;
}

void ScriptedHttp::poll(std::vector<platform::HttpEvent>& out) {
  for (auto& e : pending_) out.push_back(std::move(e));
  pending_.clear();
}

// TeeCanvas overrides no setter for these five, so the inner canvas learns them only here, before
// text is drawn.
void TeeCanvas::sync() {
  inner_.setColor(color());
  inner_.setAlpha(alpha());
  inner_.setFont(font());
  inner_.setHAlign(halign());
  inner_.setVAlign(valign());
}

// Clears even when not recording, so sprites never holds more than one frame.
void TeeCanvas::beginFrame() {
  sprites.clear();
  inner_.beginFrame();
}

void TeeCanvas::drawSprite(const platform::SpriteDraw& d) {
  if (recording) sprites.push_back({std::string(d.sprite), d});
  inner_.drawSprite(d);
}

void TeeCanvas::drawText(float x, float y, std::string_view text, float lineSep, float wrapWidth) {
  sync();
  inner_.drawText(x, y, text, lineSep, wrapWidth);
}

void TeeCanvas::drawOutlinedText(float x, float y, std::string_view text, int width,
                                 platform::Color fill, platform::Color outline) {
  sync();
  inner_.drawOutlinedText(x, y, text, width, fill, outline);
}

namespace {
std::string makeFolder() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "cartasfc-headless-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  if (!made) throw std::runtime_error("cannot make a temporary save folder");
  return made;
}
std::unique_ptr<platform::SdlCanvas> makeScreen(const platform::SpriteCatalog& s) {
  auto c = platform::SdlCanvas::offscreen(s);
  if (!c) throw std::runtime_error(std::string("offscreen canvas: ") + SDL_GetError());
  return c;
}
}  // namespace

// An SDL_VIDEODRIVER already in the environment wins, as setenv is told not to overwrite.
bool initSdl() {
  // Nothing here needs a display or a sound card.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  return SDL_Init(0) == 0;
}

// Members are built in the order the header declares them: each must come after those it refers
// to, such as ini_ after folder_.
Game::Game(std::uint64_t seed)
    : sprites(platform::defaultAssetsDir()),
      screen(makeScreen(sprites)),
      canvas(*screen),
      random(seed),
      effects(random),
      folder_(makeFolder()),
      ini_(folder_),
      services{canvas, audio, http, ini_, dialog, social, random, clock, effects, log},
      engine(services),
      juego(engine, game::Config{"127.0.0.1:1", "abcde"}) {
  random.pin(seed);
}

// A destructor must not throw, so removal errors are dropped.
Game::~Game() {
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

void Game::writeNumber(std::string_view section, std::string_view key, double v) {
  ini_.open("set.vkz");
  ini_.writeReal(section, key, v);
  ini_.close();
}

void Game::writeText(std::string_view section, std::string_view key, std::string_view v) {
  ini_.open("set.vkz");
  ini_.writeString(section, key, v);
  ini_.close();
}

void Game::enter(int room) {
  engine.gotoRoom(room);
  engine.frame();
}

// Stops early once the game has ended.
void Game::frames(int n) {
  for (int i = 0; i < n && !engine.ended(); ++i) engine.frame();
}

// Leaves the pointer down; click adds the release, with a frame of its own.
void Game::press(float x, float y) {
  engine.pointer(platform::PointerEvent{platform::PointerEvent::Kind::Move, x, y});
  engine.pointer(platform::PointerEvent{platform::PointerEvent::Kind::Down, x, y});
  engine.frame();
}

void Game::click(float x, float y) {
  press(x, y);
  engine.pointer(platform::PointerEvent{platform::PointerEvent::Kind::Up, x, y});
  engine.frame();
}

bool Game::savePng(const std::string& path) {
  return IMG_SavePNG(screen->surface(), path.c_str()) == 0;
}

}  // namespace headless
