#pragma once
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/sprites.h"
#include "platform/text_dialog.h"

// The machine as a bot sees it: no window, no sound, no one typing and no
// social account. Sprite sizes still come from the art, so that every button
// is where a player would press it.
namespace bot {

class LienzoVacio : public platform::Canvas {
 public:
  explicit LienzoVacio(const platform::SpriteCatalog& sprites) : sprites_(sprites) {}
  void beginFrame() override {}
  void endFrame() override {}
  void drawSprite(const platform::SpriteDraw&) override {}
  void fillRect(const platform::Rect&, platform::Color, float) override {}
  void drawText(float, float, std::string_view, float, float) override {}
  void drawOutlinedText(float, float, std::string_view, int, platform::Color,
                        platform::Color) override {}
  platform::TextSize measureText(std::string_view text, int font, float, float) override;
  const platform::SpriteInfo& sprite(std::string_view name) override { return sprites_.info(name); }

 private:
  const platform::SpriteCatalog& sprites_;
};

// Nobody answers: the road a bot plays never asks for text.
class SinDialogo : public platform::TextDialog {
 public:
  int open(const std::string&, const std::string&, std::size_t) override { return ++ultimo_; }
  void poll(std::vector<platform::DialogEvent>&) override {}
  bool isOpen() const override { return false; }

 private:
  int ultimo_ = 0;
};

}  // namespace bot
