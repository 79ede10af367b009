#pragma once
#include <string_view>

namespace platform {

// The game's font set: numbered fonts and named fonts share one table so that
// every size decision lives in one place.
struct FontSpec {
  int id;
  std::string_view name;
  int pixelSize;  // at the 1024x768 logical resolution
  bool bold;
};

inline constexpr int kFont2 = 2;
inline constexpr int kFont4 = 4;
inline constexpr int kFont5 = 5;
inline constexpr int kFuenteNombre = 10;
inline constexpr int kFuenteAlineacion = 11;
inline constexpr int kFuenteAmistoso50 = 12;

inline constexpr FontSpec kFontTable[] = {
    {kFont2, "2", 17, true},
    {kFont4, "4", 34, true},
    {kFont5, "5", 13, true},
    {kFuenteNombre, "fuenteNombre", 17, true},
    {kFuenteAlineacion, "fuenteAlineacion", 16, true},
    {kFuenteAmistoso50, "fuenteAmistoso50", 40, true},
};

inline const FontSpec& fontSpec(int id) {
  for (const auto& f : kFontTable)
    if (f.id == id) return f;
  return kFontTable[0];
}

}  // namespace platform
