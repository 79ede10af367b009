/*
 * Keeps one flag as 0 or 1, opening and closing the preferences file around each access; a missing
 * key reads as not yet shown.
 */
#include "game/shell/preferencias.h"

namespace game {

namespace {
constexpr std::string_view kSeccion = "AYUDA", kClave = "consejosVistos";
}

bool ConsejosVistos::leer(platform::IniStore& ini) {
  ini.open(kArchivoPreferencias);
  const bool vistos = ini.readReal(kSeccion, kClave, 0) != 0;
  ini.close();
  return vistos;
}

void ConsejosVistos::escribir(platform::IniStore& ini, bool vistos) {
  ini.open(kArchivoPreferencias);
  ini.writeReal(kSeccion, kClave, vistos ? 1 : 0);
  ini.close();
}

}  // namespace game
