/*
 * Splits text at newlines and, given a width, fills each line with as many words as fit, measuring
 * every candidate with the font. Each line carries its pixel width. Empty text still gives one
 * empty line.
 */
#include "platform/sdl/text_layout.h"

namespace platform {

int textWidth(TTF_Font* font, const std::string& text) {
  if (text.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

std::vector<TextLine> layoutText(TTF_Font* font, std::string_view text, int wrapPixels) {
  std::vector<TextLine> lines;
  std::size_t start = 0;
  // The start may equal the size, so a closing newline counts: "a\n" gives "a" and an empty line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view para = text.substr(start, end - start);
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);

    if (wrapPixels <= 0) {
      std::string s(para);
      lines.push_back({s, textWidth(font, s)});
    } else {
      std::string current;
      int currentWidth = 0;
      bool any = false;
      std::size_t p = 0;
      while (p <= para.size()) {
        std::size_t q = para.find(' ', p);
        if (q == std::string_view::npos) q = para.size();
        std::string word(para.substr(p, q - p));
        p = q + 1;
        if (word.empty() && q < para.size()) continue;  // runs of spaces
        std::string candidate = any ? current + " " + word : word;
        int w = textWidth(font, candidate);
        // The first word is taken whatever its width. With a limit of 100 and two words 60 wide,
        // the first line is stored and the second word starts the next.
        if (any && w > wrapPixels) {
          lines.push_back({current, currentWidth});
          current = word;
          currentWidth = textWidth(font, word);
        } else {
          current = std::move(candidate);
          currentWidth = w;
        }
        any = true;
        if (q >= para.size()) break;
      }
      lines.push_back({current, currentWidth});
    }
    if (end >= text.size()) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace platform
