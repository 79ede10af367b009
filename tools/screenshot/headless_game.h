#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/juego.h"
#include "platform/audio.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/http.h"
#include "platform/ini_file.h"
#include "platform/quiet.h"
#include "platform/random.h"
#include "platform/sdl/sdl_canvas.h"
#include "platform/sdl/sdl_text_dialog.h"
#include "platform/social_login.h"
#include "platform/sprites.h"

namespace headless {

// Replies by endpoint ("crearPartido" for .../crearPartido.php?...), each
// arriving at the next poll. An endpoint without a reply never answers, so its
// screen shows its spinner.
class ScriptedHttp : public platform::HttpClient {
 public:
  void reply(const std::string& endpoint, std::string body) {
    replies_[endpoint] = std::move(body);
  }
  int get(const std::string& url) override;
  void poll(std::vector<platform::HttpEvent>& out) override;
  static std::string endpointOf(const std::string& url);

 private:
  std::map<std::string, std::string> replies_;
  std::vector<platform::HttpEvent> pending_;
  int next_ = 1;
};

class FixedClock : public platform::Clock {
 public:
  platform::LocalTime now() override { return {2026, 3, 5, 18, 30, 0}; }
};

// A canvas that passes every call on and, while recording, keeps the sprite
// draws: the frame benchmark replays them as a plain-copy baseline.
class TeeCanvas : public platform::Canvas {
 public:
  explicit TeeCanvas(platform::Canvas& inner) : inner_(inner) {}
  struct Sprite {
    std::string sprite;
    platform::SpriteDraw draw;
  };
  bool recording = false;
  std::vector<Sprite> sprites;

  void beginFrame() override;
  void endFrame() override { inner_.endFrame(); }
  void drawSprite(const platform::SpriteDraw& d) override;
  void fillRect(const platform::Rect& r, platform::Color c, float alpha) override {
    inner_.fillRect(r, c, alpha);
  }
  void drawText(float x, float y, std::string_view text, float lineSep, float wrapWidth) override;
  void drawOutlinedText(float x, float y, std::string_view text, int width, platform::Color fill,
                        platform::Color outline) override;
  platform::TextSize measureText(std::string_view text, int font, float lineSep,
                                 float wrapWidth) override {
    return inner_.measureText(text, font, lineSep, wrapWidth);
  }
  const platform::SpriteInfo& sprite(std::string_view name) override { return inner_.sprite(name); }
  void setFonts(platform::FontTable table) override {
    Canvas::setFonts(table);
    inner_.setFonts(table);
  }

 private:
  void sync();
  platform::Canvas& inner_;
};

// The real game, headless, drawing into an offscreen SDL canvas of 1024x768.
class Game {
 public:
  explicit Game(std::uint64_t seed = 7);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Save-file values, as earlier screens would have left them.
  void writeNumber(std::string_view section, std::string_view key, double v);
  void writeText(std::string_view section, std::string_view key, std::string_view v);

  void enter(int room);  // enters the room and runs the frame that creates it
  void frames(int n);
  // The pointer pressed (and released) at a logical point, a frame for each.
  void press(float x, float y);
  void click(float x, float y);
  bool savePng(const std::string& path);

  platform::SpriteCatalog sprites;
  std::unique_ptr<platform::SdlCanvas> screen;
  TeeCanvas canvas;
  platform::SilentAudio audio;
  ScriptedHttp http;
  platform::SdlTextDialog dialog;
  platform::NoSocialAccount social;
  platform::Random random;
  FixedClock clock;
  platform::Effects effects;
  platform::SilentLog log;

 private:
  std::string folder_;
  platform::FileIniStore ini_;

 public:
  platform::Services services;
  platform::Engine engine;
  game::Juego juego;
};

// Sets SDL up for drawing without a display; call before the first Game.
bool initSdl();

}  // namespace headless
