#pragma once
#include <string>
#include <vector>

#include "game/shell/fuentes.h"
#include "platform/canvas.h"
#include "platform/sprites.h"

namespace testing_support {

// One draw call as a player would see it.
struct DrawCall {
  enum class Kind { Sprite, Rect, Text, OutlinedText } kind = Kind::Sprite;
  std::string sprite;
  int frame = 0;
  float x = 0, y = 0;
  float xscale = 1, yscale = 1, rotation = 0;
  platform::Color tint = platform::kWhite;  // sprite tint, text colour, rect colour, fill colour
  platform::Color outline = platform::kBlack;
  int outlineWidth = 0;
  float alpha = 1;
  float partWidth = 1;
  std::string text;
  int font = 0;
  platform::HAlign halign = platform::HAlign::Left;
  platform::VAlign valign = platform::VAlign::Top;
  float lineSep = -1, wrapWidth = -1;
  platform::Rect rect;
};

// Keeps every draw call of the last complete frame.
class RecordingCanvas : public platform::Canvas {
 public:
  // In the game's fonts from the start, for tests that draw without a game.
  explicit RecordingCanvas(const platform::SpriteCatalog& sprites) : sprites_(sprites) {
    setFonts(game::kFuentes);
  }

  void beginFrame() override { current_.clear(); }
  void endFrame() override { last_ = current_; }
  void drawSprite(const platform::SpriteDraw& d) override;
  void fillRect(const platform::Rect& r, platform::Color c, float alpha) override;
  void drawText(float x, float y, std::string_view text, float lineSep, float wrapWidth) override;
  void drawOutlinedText(float x, float y, std::string_view text, int width, platform::Color fill,
                        platform::Color outline) override;
  platform::TextSize measureText(std::string_view text, int font, float lineSep,
                                 float wrapWidth) override;
  const platform::SpriteInfo& sprite(std::string_view name) override { return sprites_.info(name); }

  const std::vector<DrawCall>& frame() const { return last_; }
  // Draw calls made so far in the frame being drawn (for calls outside the loop).
  const std::vector<DrawCall>& current() const { return current_; }
  void clearCurrent() { current_.clear(); }

 private:
  const platform::SpriteCatalog& sprites_;
  std::vector<DrawCall> current_;
  std::vector<DrawCall> last_;
};

}  // namespace testing_support
