#include "game/net/lector.h"

#include <charconv>
#include <cmath>

namespace game {

std::string LectorRegistros::texto() {
  auto bar = buf_.find('|');
  if (bar == std::string::npos) return {};
  std::string campo = buf_.substr(0, bar);
  buf_.erase(0, bar + 1);
  return campo;
}

double numeroDeCampo(const std::string& campo) {
  // Spaces around the digits are tolerated; anything else that is not a plain
  // decimal number (letters, a second sign, hex) reads as 0, like an empty field.
  std::size_t b = campo.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return 0;
  std::size_t e = campo.find_last_not_of(" \t\r\n");
  const char* first = campo.data() + b;
  const char* last = campo.data() + e + 1;
  if (*first == '+') ++first;
  if (first == last) return 0;
  double v = 0;
  auto [p, ec] = std::from_chars(first, last, v, std::chars_format::fixed);
  if (ec != std::errc() || p != last || !std::isfinite(v)) return 0;
  return v;
}

double LectorRegistros::numero() { return numeroDeCampo(texto()); }

bool LectorRegistros::quedaRegistroHastaVacio() const {
  return !buf_.empty() && buf_.find('|') != std::string::npos;
}

bool LectorRegistros::quedaRegistroHastaFin() const {
  return buf_ != "fin" && buf_.find('|') != std::string::npos;
}

}  // namespace game
