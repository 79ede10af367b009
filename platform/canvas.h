#pragma once
#include <string>
#include <string_view>

#include "platform/fonts.h"
#include "platform/sprites.h"
#include "platform/types.h"

namespace platform {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct SpriteDraw {
  std::string_view sprite;
  int frame = 0;  // wrapped into the sprite's frame count
  float x = 0, y = 0;
  float xscale = 1, yscale = 1;
  float rotation = 0;  // degrees, counterclockwise on screen
  Color tint = kWhite;
  float alpha = 1;
  float partWidth = 1;  // fraction of the image's width drawn, from its left edge
};

struct TextSize {
  float width = 0, height = 0;
};

// Drawing surface. The draw state (colour, alpha, font, alignment) persists
// between calls as the game's drawing routines expect.
class Canvas {
 public:
  virtual ~Canvas() = default;

  void setColor(Color c) { color_ = c; }
  Color color() const { return color_; }
  void setAlpha(float a) { alpha_ = a; }
  float alpha() const { return alpha_; }
  void setFont(int f) { font_ = f; }
  int font() const { return font_; }
  void setHAlign(HAlign h) { halign_ = h; }
  HAlign halign() const { return halign_; }
  void setVAlign(VAlign v) { valign_ = v; }
  VAlign valign() const { return valign_; }

  // The program's fonts, by the numbers setFont takes; set once, before the
  // first text. The canvas then starts in the table's first font.
  virtual void setFonts(FontTable table) {
    fontTable_ = table;
    if (!table.empty()) font_ = table.front().id;
  }
  FontTable fonts() const { return fontTable_; }
  const FontSpec& fontSpec(int id) const { return platform::fontSpec(fontTable_, id); }

  virtual void beginFrame() = 0;
  virtual void endFrame() = 0;

  virtual void drawSprite(const SpriteDraw& d) = 0;
  virtual void fillRect(const Rect& r, Color c, float alpha) = 0;
  // Text in the current colour, font and alignment. wrapWidth < 0: no wrapping;
  // lineSep < 0: the font's own line height.
  virtual void drawText(float x, float y, std::string_view text, float lineSep = -1,
                        float wrapWidth = -1) = 0;
  // The text drawn once at every offset within `width` pixels in the outline
  // colour, then once in the fill colour at (x, y), in the current font and
  // alignment. Does not change the draw state.
  virtual void drawOutlinedText(float x, float y, std::string_view text, int width, Color fill,
                                Color outline) = 0;
  virtual TextSize measureText(std::string_view text, int font, float lineSep = -1,
                               float wrapWidth = -1) = 0;

  virtual const SpriteInfo& sprite(std::string_view name) = 0;

 private:
  FontTable fontTable_;
  Color color_ = kWhite;
  float alpha_ = 1;
  int font_ = 0;
  HAlign halign_ = HAlign::Left;
  VAlign valign_ = VAlign::Top;
};

}  // namespace platform
