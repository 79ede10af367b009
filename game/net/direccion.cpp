#include "game/net/direccion.h"

#include <cmath>
#include <cstdio>

namespace game {

Consulta& Consulta::texto(std::string_view clave, std::string_view valor) {
  claves_.emplace_back(std::string(clave), std::string(valor));
  return *this;
}

Consulta& Consulta::numero(std::string_view clave, std::int64_t valor) {
  claves_.emplace_back(std::string(clave), std::to_string(valor));
  return *this;
}

std::string codificar(std::string_view valor) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(valor.size());
  for (unsigned char ch : valor) {
    const bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                       (ch >= '0' && ch <= '9') || ch == '-';
    if (plain) {
      out += static_cast<char>(ch);
    } else {
      out += '%';
      out += kHex[ch >> 4];
      out += kHex[ch & 15];
    }
  }
  return out;
}

std::string numeroComoTexto(double valor) {
  char buf[40];
  // Whole values of any size the game meets go through an integer, so that no
  // exponent and no "-0" reach the server.
  if (std::isfinite(valor) && valor == std::floor(valor) && std::fabs(valor) < 9.0e18) {
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(valor));
  } else {
    std::snprintf(buf, sizeof buf, "%.17g", valor);
  }
  return buf;
}

namespace {
std::string raiz(const Config& cfg, std::string_view endpoint) {
  return "https://" + cfg.baseAddress + "/resources/prueba/kalto/" + std::string(endpoint) + ".php";
}
std::string resto(const Consulta& q) {
  std::string out;
  for (const auto& [k, v] : q.claves()) out += "&" + codificar(k) + "=" + codificar(v);
  return out;
}
}  // namespace

std::string direccionPeticion(const Config& cfg, std::string_view endpoint, const Consulta& q) {
  return raiz(cfg, endpoint) + "?valid=" + codificar(cfg.accessValue) + resto(q);
}

std::string direccionParaTraza(const Config& cfg, std::string_view endpoint, const Consulta& q) {
  std::string r = resto(q);
  if (!r.empty()) r[0] = '?';
  return raiz(cfg, endpoint) + r;
}

}  // namespace game
