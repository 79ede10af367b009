#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <SDL_ttf.h>

namespace platform {

struct TextLine {
  std::string text;
  int width = 0;  // pixels in the font as opened
};

// Breaks a text into lines: at every line break, and when wrapPixels > 0 also
// between words so that no line passes the width (a single word that is too
// long keeps a line of its own). UTF-8 throughout.
std::vector<TextLine> layoutText(TTF_Font* font, std::string_view text, int wrapPixels);

int textWidth(TTF_Font* font, const std::string& text);

}  // namespace platform
