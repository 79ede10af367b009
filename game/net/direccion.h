#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/shell/juego.h"

namespace game {

// The query of one request after "valid", in the endpoint's own key order.
class Consulta {
 public:
  Consulta& texto(std::string_view clave, std::string_view valor);
  // Every number of a query is a whole number in plain decimal; a value the
  // game holds as a real is rounded by the caller, where its meaning is known.
  Consulta& numero(std::string_view clave, std::int64_t valor);
  template <std::floating_point T>
  Consulta& numero(std::string_view clave, T valor) = delete;
  const std::vector<std::pair<std::string, std::string>>& claves() const { return claves_; }

 private:
  std::vector<std::pair<std::string, std::string>> claves_;
};

// ASCII letters, digits and "-" pass unchanged, so that names of plain letters,
// ids and whole numbers (negative ones too) read the same on the wire; every
// other byte, UTF-8 included, is sent as %XX with capital hex digits.
std::string codificar(std::string_view valor);
// Whole numbers in plain decimal without a fractional part ("1500", "-3", "0").
// The game only sends whole numbers; anything else is written with enough digits
// to read back, rather than silently rounded.
std::string numeroComoTexto(double valor);

// https://<base>/resources/prueba/kalto/<endpoint>.php?valid=<access>&k=v...
std::string direccionPeticion(const Config& cfg, std::string_view endpoint, const Consulta& q);
// The same address for the debug console, with the access value left out
// altogether: https://<base>/resources/prueba/kalto/<endpoint>.php?k=v&...
std::string direccionParaTraza(const Config& cfg, std::string_view endpoint, const Consulta& q);

}  // namespace game
