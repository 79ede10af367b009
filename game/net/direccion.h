#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/shell/juego.h"
#include "protocol/wire.h"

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
  // Whether each key was given as a number (else as a text), in the same order.
  const std::vector<bool>& numericas() const { return numericas_; }

 private:
  std::vector<std::pair<std::string, std::string>> claves_;
  std::vector<bool> numericas_;
};

// Whether the query is the one the wire describes for the endpoint: its keys
// in the described order (per-card keys numbered from 1, as many as the count
// key says), each a number or a text as its kind is. What values the server
// takes is the server's to hold: they are not checked here.
bool sigueElCable(const protocol::Endpoint& e, const Consulta& q);

// ASCII letters, digits and "-" pass unchanged, so that names of plain letters,
// ids and whole numbers (negative ones too) read the same on the wire; every
// other byte, UTF-8 included, is sent as %XX with capital hex digits.
std::string codificar(std::string_view valor);
// Whole numbers in plain decimal without a fractional part ("1500", "-3", "0").
// The game only sends whole numbers; anything else is written with enough digits
// to read back, rather than silently rounded.
std::string numeroComoTexto(double valor);

// https://<base>/resources/prueba/kalto/<endpoint>.php?valid=<access>&k=v...
// A query off the wire of an endpoint the wire describes is our own fault and
// throws std::logic_error, so that no test can miss it.
std::string direccionPeticion(const Config& cfg, std::string_view endpoint, const Consulta& q);
// The same address for the debug console, with the access value left out
// altogether: https://<base>/resources/prueba/kalto/<endpoint>.php?k=v&...
std::string direccionParaTraza(const Config& cfg, std::string_view endpoint, const Consulta& q);

}  // namespace game
