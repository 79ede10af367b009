/*
 * Builds the address of a request to the game server from an endpoint name and a Consulta. The
 * query gathers its keys in two parallel lists, the key and value texts and a number-or-text flag,
 * and the order in which a caller adds them is the order sent. direccionPeticion holds that query
 * against the wire's description, then joins root, access value and encoded pairs.
 * direccionParaTraza builds on the same root and pairs but makes no such check.
 */
#include "game/net/direccion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace game {

Consulta& Consulta::texto(std::string_view clave, std::string_view valor) {
  claves_.emplace_back(std::string(clave), std::string(valor));
  // Grows in step with claves_, because sigueElCable reads both lists by one index.
  numericas_.push_back(false);
  return *this;
}

Consulta& Consulta::numero(std::string_view clave, std::int64_t valor) {
  claves_.emplace_back(std::string(clave), std::to_string(valor));
  numericas_.push_back(true);
  return *this;
}

bool sigueElCable(const protocol::Endpoint& e, const Consulta& q) {
  std::size_t cartas = 0;
  if (!e.countKey.empty()) {
    // There is no early exit, so the last of several equal count keys decides. A value that does
    // not start as a number gives 0 and a negative one is raised to 0; both mean that no per-card
    // keys are expected.
    for (const auto& [k, v] : q.claves())
      if (k == e.countKey) cartas = static_cast<std::size_t>(std::max(0ll, std::atoll(v.c_str())));
  }
  // The keys the wire expects, in order.
  std::vector<std::pair<std::string, bool>> esperadas;
  for (std::size_t i = 0; i < e.keys.size();) {
    if (!e.keys[i].perCard) {
      esperadas.emplace_back(std::string(e.keys[i].name), e.keys[i].kind == protocol::Kind::Number);
      ++i;
      continue;
    }
    // [i, fin) is a run of neighbouring per-card keys, repeated as a group for each card: keys a
    // and b with a count of 2 expect a1, b1, a2, b2. A count of 0 adds nothing.
    std::size_t fin = i;
    while (fin < e.keys.size() && e.keys[fin].perCard) ++fin;
    for (std::size_t n = 1; n <= cartas; ++n)
      for (std::size_t k = i; k < fin; ++k)
        esperadas.emplace_back(std::string(e.keys[k].name) + std::to_string(n),
                               e.keys[k].kind == protocol::Kind::Number);
    i = fin;
  }
  // Compared first, so that the loop below can index both sides without running past the shorter
  // one.
  if (esperadas.size() != q.claves().size()) return false;
  for (std::size_t i = 0; i < esperadas.size(); ++i)
    if (esperadas[i].first != q.claves()[i].first || esperadas[i].second != q.numericas()[i])
      return false;
  return true;
}

std::string codificar(std::string_view valor) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(valor.size());
  // Taken as unsigned, or a byte above 127 could be negative and index outside kHex; 0xC3 gives
  // "%C3".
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
    // -0.0 passes the test above and becomes 0 in the cast. The bound of 9.0e18 keeps the cast
    // within long long.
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
  // An endpoint that find does not know skips the check and is sent as given.
  if (const protocol::Endpoint* e = protocol::find(endpoint); e && !sigueElCable(*e, q))
    throw std::logic_error("query off the wire for " + std::string(endpoint));
  return raiz(cfg, endpoint) + "?valid=" + codificar(cfg.accessValue) + resto(q);
}

std::string direccionParaTraza(const Config& cfg, std::string_view endpoint, const Consulta& q) {
  std::string r = resto(q);
  // Each pair starts with "&", so the first one turns into the "?"; an empty query leaves the
  // address without either.
  if (!r.empty()) r[0] = '?';
  return raiz(cfg, endpoint) + r;
}

}  // namespace game
