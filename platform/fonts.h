#pragma once
#include <span>
#include <string_view>

namespace platform {

// One of a program's fonts, by the number the canvas's setFont takes.
struct FontSpec {
  int id;
  std::string_view name;
  int pixelSize;  // at the 1024x768 logical resolution
  bool bold;
  int smaller =
      0;  // the next narrower step of the same font, for a text that does not fit; 0: none
};

// A program's fonts; the first is the one a canvas starts in.
using FontTable = std::span<const FontSpec>;

// The font of that number; the table's first for a number it lacks, and a
// plain bold face for an empty table.
inline const FontSpec& fontSpec(FontTable table, int id) {
  static constexpr FontSpec kPlain{0, "", 16, true};
  for (const auto& f : table)
    if (f.id == id) return f;
  return table.empty() ? kPlain : table.front();
}

}  // namespace platform
