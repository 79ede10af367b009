/*
 * Reads a reply field by field and turns the field texts into numbers. Every read goes through the
 * plain texto(), which moves pos_ and counts the field; the numeric reads pass that text to
 * numeroDeCampo, and the whole-number ones then round it. Reads that name their field first call
 * comprobar, which finds the expected field from that count. A list reader asks quedaRegistro once
 * before each record, since each yes uses up one of kMaxRegistros.
 */
#include "game/net/lector.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "game/shell/redondeo.h"

namespace game {

std::string LectorRegistros::texto() {
  // Counted even when no "|" is left, so that named reads of a cut reply stay in step with the
  // layout and do not throw.
  ++leidos_;
  const auto bar = buf_.find('|', pos_);
  if (bar == std::string::npos) return {};
  std::string campo = buf_.substr(pos_, bar - pos_);
  pos_ = bar + 1;
  return campo;
}

namespace {
bool esEspacio(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool esDigito(char c) { return c >= '0' && c <= '9'; }

// Checks the whole of [b, e) against the decimal form before any conversion, so
// that strtod's wider grammar (exponents, hex, inf, nan) never comes into play.
bool esDecimal(std::string_view s, std::size_t b, std::size_t e) {
  std::size_t i = b;
  if (i < e && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digitos = 0;
  while (i < e && esDigito(s[i])) ++i, ++digitos;
  if (i < e && s[i] == '.') {
    ++i;
    while (i < e && esDigito(s[i])) ++i, ++digitos;
  }
  // Digits on both sides of the point add up, so ".5" and "7." pass while "." has none and fails.
  // "1e5" stops at the "e", short of the end, and fails too.
  return i == e && digitos > 0;
}
}  // namespace

double numeroDeCampo(std::string_view campo) {
  std::size_t b = 0, e = campo.size();
  while (b < e && esEspacio(campo[b])) ++b;
  while (e > b && esEspacio(campo[e - 1])) --e;
  if (b == e || !esDecimal(campo, b, e)) return 0;
  // The C locale is never changed by the game, so "." is the decimal point here.
  const double v = std::strtod(std::string(campo.substr(b, e - b)).c_str(), nullptr);
  // A very long run of digits passes the form check but converts to infinity, which reads 0.
  return std::isfinite(v) ? v : 0;
}

double LectorRegistros::numero() { return numeroDeCampo(texto()); }

int LectorRegistros::entero() { return redondear(numero()); }

std::int64_t LectorRegistros::entero64() { return redondear64(numero()); }

bool LectorRegistros::quedaRegistroHastaVacio() {
  if (registros_ >= kMaxRegistros || !hayBarra()) return false;  // an empty buffer has no "|"
  ++registros_;
  return true;
}

bool LectorRegistros::quedaRegistroHastaFin() {
  // "fin" with a line break after it fails the comparison, yet holds no "|" and so ends the list
  // as well.
  if (registros_ >= kMaxRegistros || resto() == "fin" || !hayBarra()) return false;
  ++registros_;
  return true;
}

void LectorRegistros::comprobar(std::string_view campo, bool numerico) {
  if (!cable_) return;
  const auto& campos = cable_->record;
  // The layout describes one record, so the count wraps around: with 3 fields, the fifth read
  // finds leidos_ at 4 and expects the field at index 1. Skipping a field in one record would
  // shift the ones after it.
  const protocol::Field& f = campos[leidos_ % campos.size()];
  // A text read may name a number field and gets its raw text; only a numeric read of a text field
  // is refused.
  if (f.name != campo || (numerico && f.kind == protocol::Kind::Text))
    throw std::logic_error("reply of " + std::string(cable_->name) + " read off its layout at " +
                           std::string(campo));
}

std::string LectorRegistros::texto(std::string_view campo) {
  comprobar(campo, false);
  return texto();
}
double LectorRegistros::numero(std::string_view campo) {
  comprobar(campo, true);
  return numero();
}
int LectorRegistros::entero(std::string_view campo) {
  comprobar(campo, true);
  return entero();
}
std::int64_t LectorRegistros::entero64(std::string_view campo) {
  comprobar(campo, true);
  return entero64();
}

bool LectorRegistros::quedaRegistro() {
  return quedaRegistro(cable_ ? formaDe(cable_->form) : FormaRespuesta::ListaHastaVacio);
}

bool LectorRegistros::quedaRegistro(FormaRespuesta forma) {
  // The forms that are not lists fall to the empty-buffer test too.
  return forma == FormaRespuesta::ListaHastaFin ? quedaRegistroHastaFin()
                                                : quedaRegistroHastaVacio();
}

}  // namespace game
