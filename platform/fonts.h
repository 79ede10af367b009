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
// Narrower steps of fonts 2 and 5, for a name that would not fit its card.
inline constexpr int kFont2Menor = 20;
inline constexpr int kFont2Minima = 21;
inline constexpr int kFont5Menor = 22;
inline constexpr int kFont5Minima = 23;

inline constexpr FontSpec kFontTable[] = {
    {kFont2, "2", 17, true},
    {kFont4, "4", 34, true},
    {kFont5, "5", 13, true},
    {kFuenteNombre, "fuenteNombre", 17, true},
    {kFuenteAlineacion, "fuenteAlineacion", 16, true},
    {kFuenteAmistoso50, "fuenteAmistoso50", 40, true},
    {kFont2Menor, "2 menor", 14, true},
    {kFont2Minima, "2 minima", 12, true},
    {kFont5Menor, "5 menor", 11, true},
    {kFont5Minima, "5 minima", 9, true},
};

inline const FontSpec& fontSpec(int id) {
  for (const auto& f : kFontTable)
    if (f.id == id) return f;
  return kFontTable[0];
}

}  // namespace platform
