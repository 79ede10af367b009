#pragma once
#include <string_view>

#include "platform/ini_store.h"

namespace game {

// The device's own preferences, in a small file beside the save file. The save
// file is wiped at every start; this one is not, so what it holds lasts from
// one run to the next.
inline constexpr std::string_view kArchivoPreferencias = "preferencias.ini";

// Whether the first-match hints have been shown on this device.
struct ConsejosVistos {
  static bool leer(platform::IniStore& ini);
  static void escribir(platform::IniStore& ini, bool vistos);
};

}  // namespace game
