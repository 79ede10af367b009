/*
 * Turns each draw call into a DrawCall record and estimates text sizes without glyphs. Records
 * gather in the current frame, and endFrame() copies them to the list that frame() returns, so a
 * draw shows up there only once its frame has closed. Text records also capture the font,
 * alignment and alpha set on the canvas at the time of the call.
 */
#include "tests/support/recording_canvas.h"

#include "game/shell/fuentes.h"

namespace testing_support {

void RecordingCanvas::drawSprite(const platform::SpriteDraw& d) {
  DrawCall c;
  c.kind = DrawCall::Kind::Sprite;
  c.sprite = std::string(d.sprite);
  int frames = sprites_.info(d.sprite).frames;
  // The remainder keeps its sign in C++, so frames is added to wrap negatives too: with 4 frames,
  // -1 becomes 3 and 5 becomes 1. The check on frames also avoids a division by zero.
  c.frame = frames > 0 ? ((d.frame % frames) + frames) % frames : d.frame;
  c.x = d.x;
  c.y = d.y;
  c.xscale = d.xscale;
  c.yscale = d.yscale;
  c.rotation = d.rotation;
  c.tint = d.tint;
  c.alpha = d.alpha;
  c.partWidth = d.partWidth;
  current_.push_back(std::move(c));
}

void RecordingCanvas::fillRect(const platform::Rect& r, platform::Color col, float alpha) {
  DrawCall c;
  c.kind = DrawCall::Kind::Rect;
  c.rect = r;
  c.tint = col;
  c.alpha = alpha;
  current_.push_back(std::move(c));
}

void RecordingCanvas::drawText(float x, float y, std::string_view text, float lineSep,
                               float wrapWidth) {
  DrawCall c;
  c.kind = DrawCall::Kind::Text;
  c.x = x;
  c.y = y;
  c.text = std::string(text);
  c.tint = color();
  c.alpha = alpha();
  c.font = font();
  c.halign = halign();
  c.valign = valign();
  c.lineSep = lineSep;
  c.wrapWidth = wrapWidth;
  current_.push_back(std::move(c));
}

void RecordingCanvas::drawOutlinedText(float x, float y, std::string_view text, int width,
                                       platform::Color fill, platform::Color outline) {
  DrawCall c;
  c.kind = DrawCall::Kind::OutlinedText;
  c.x = x;
  c.y = y;
  c.text = std::string(text);
  // Both colours come from the arguments here, not from the canvas's current colour as in
  // drawText().
  c.tint = fill;
  c.outline = outline;
  c.outlineWidth = width;
  c.alpha = alpha();
  c.font = font();
  c.halign = halign();
  c.valign = valign();
  current_.push_back(std::move(c));
}

platform::TextSize RecordingCanvas::measureText(std::string_view text, int font, float lineSep,
                                                float wrapWidth) {
  // A plain estimate: headless runs have no glyphs, and nothing asserts on widths.
  float px = static_cast<float>(fontSpec(font).pixelSize);
  std::size_t letters = 0;
  for (unsigned char ch : text)
    if ((ch & 0xC0) != 0x80) ++letters;  // UTF-8: count characters, not bytes
  float w = 0.58f * px * static_cast<float>(letters);
  float line = lineSep > 0 ? lineSep : px * 1.2f;
  if (wrapWidth > 0 && w > wrapWidth) {
    // For 30 letters at 20 px the width is 0.58 * 20 * 30 = 348; wrapped at 100 that gives 3 + 1 =
    // 4 lines, or 96 high at the default line of 24.
    int lines = static_cast<int>(w / wrapWidth) + 1;
    return {wrapWidth, line * static_cast<float>(lines)};
  }
  return {w, line};
}

}  // namespace testing_support
