#include "tools/bot/sin_pantalla.h"

namespace bot {

// Roughly what the real fonts measure; nothing the bot does depends on it.
platform::TextSize LienzoVacio::measureText(std::string_view text, int font, float, float) {
  const float px = static_cast<float>(fontSpec(font).pixelSize);
  return {0.6f * px * static_cast<float>(text.size()), px};
}

}  // namespace bot
