#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/guardado.h"
#include "game/shell/juego.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/ini_file.h"
#include "platform/random.h"
#include "platform/sprites.h"
#include "tests/support/fakes.h"
#include "tests/support/recording_canvas.h"

namespace testing_support {

// What the save file holds on disk, read back without the game.
class SaveView {
 public:
  explicit SaveView(std::vector<platform::FileIniStore::Section> sections)
      : sections_(std::move(sections)) {}
  bool has(std::string_view section, std::string_view key) const { return find(section, key); }
  std::optional<std::string> text(std::string_view section, std::string_view key) const;
  std::optional<double> number(std::string_view section, std::string_view key) const;
  std::vector<std::string> keys(std::string_view section) const;
  std::vector<std::string> sections() const;

 private:
  const platform::FileIniStore::Value* find(std::string_view s, std::string_view k) const;
  std::vector<platform::FileIniStore::Section> sections_;
};

// The real game, headless, frame by frame.
class Harness {
 public:
  explicit Harness(std::uint64_t seed = 1, game::Config config = {"cartas.test", "abcde"});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // Enters a screen directly (the game itself starts on r_inicio) and runs the
  // frame in which its objects are created.
  void start(game::Sala sala = game::r_inicio);
  void frames(int n = 1);
  // Runs frames until the condition holds or the limit passes; returns whether it held.
  template <class F>
  bool runUntil(F cond, int limit = 5000) {
    for (int i = 0; i < limit; ++i) {
      if (cond()) return true;
      frames(1);
    }
    return cond();
  }

  // Input: each call queues the event and runs one frame.
  void move(float x, float y);
  void press(float x, float y);
  void release(float x, float y);
  void click(float x, float y);  // press and release in two frames
  void pressOn(const platform::Instance& i);
  void clickOn(const platform::Instance& i);

  template <class T>
  T* find() const {
    return engine.find<T>();
  }
  template <class T>
  std::vector<T*> all() const {
    return engine.all<T>();
  }
  game::Sala room() const { return static_cast<game::Sala>(engine.room()); }
  long entries() const { return engine.roomEntries(); }

  // What the last frame showed.
  const std::vector<DrawCall>& drawn() const { return canvas.frame(); }
  std::vector<DrawCall> texts() const;
  const DrawCall* text(std::string_view t) const;
  bool shows(std::string_view t) const { return text(t) != nullptr; }
  std::vector<DrawCall> sprites(std::string_view name) const;
  // Where a drawn text reaches on the screen, outline included, as the canvas
  // measures it in the font it was drawn in.
  platform::Rect extent(const DrawCall& text);
  // Where a drawn sprite covers the screen (unturned), by its art's size and scale.
  platform::Rect extentOfSprite(const DrawCall& sprite) const;

  // The save file as it stands on disk.
  SaveView save() const;
  // Writes values before a screen starts, as an earlier screen would have.
  platform::FileIniStore& ini() { return ini_; }
  std::string saveFolder() const { return folder_; }

  // Services, for scripting and for looking at what reached them.
  platform::SpriteCatalog sprites_catalog;
  RecordingCanvas canvas;
  FakeAudio audio;
  ScriptedServer server;
  FakeDialog dialog;
  ScriptedSocial social;
  platform::Random random;
  FixedClock clock;
  platform::Effects effects;
  CaptureLog log;

 private:
  std::string folder_;
  platform::FileIniStore ini_;

 public:
  platform::Services services;
  platform::Engine engine;
  game::Juego juego;
};

}  // namespace testing_support
