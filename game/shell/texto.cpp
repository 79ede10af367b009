#include "game/shell/texto.h"

#include <vector>

#include "game/shell/fuentes.h"

namespace game {

void textoColor(platform::Canvas& c, float x, float y, int ancho, std::string_view texto,
                platform::Color relleno, platform::Color contorno, int fuente) {
  const platform::Color antes = c.color();
  c.setFont(fuente);
  c.setColor(contorno);
  c.drawOutlinedText(x, y, texto, ancho < 0 ? 0 : ancho, relleno, contorno);
  c.setColor(antes);
}

void centrarTexto(platform::Canvas& c) {
  c.setHAlign(platform::HAlign::Center);
  c.setVAlign(platform::VAlign::Middle);
}

namespace {

constexpr std::string_view kPuntos = "\u2026";

bool esContinuacion(char ch) { return (static_cast<unsigned char>(ch) & 0xC0) == 0x80; }

// The byte offsets at which a letter starts, and the text's end.
std::vector<std::size_t> cortes(std::string_view t) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < t.size(); ++i)
    if (!esContinuacion(t[i])) out.push_back(i);
  out.push_back(t.size());
  return out;
}

std::string conPuntos(std::string_view t, std::size_t bytes) {
  std::string_view cabeza = t.substr(0, bytes);
  while (!cabeza.empty() && cabeza.back() == ' ') cabeza.remove_suffix(1);
  return std::string(cabeza) + std::string(kPuntos);
}

}  // namespace

TextoCabido caber(platform::Canvas& c, std::string_view texto, int fuente, float caja,
                  int contorno) {
  const float ancho = caja - 2.0f * static_cast<float>(contorno < 0 ? 0 : contorno);
  auto cabe = [&](std::string_view t, int f) { return c.measureText(t, f).width <= ancho; };
  int f = fuente;
  while (true) {
    if (cabe(texto, f)) return {std::string(texto), f};
    const int menor = c.fontSpec(f).smaller;
    if (menor == 0) break;
    f = menor;
  }
  // The longest head of the text that fits with the ellipsis; widths grow with
  // every letter added, so a binary search over the letter starts finds it.
  const std::vector<std::size_t> k = cortes(texto);
  std::size_t lo = 0, hi = k.size() - 1;  // head of k[lo] bytes fits; k[hi] does not
  if (!cabe(conPuntos(texto, 0), f)) return {std::string(), f};
  while (hi - lo > 1) {
    const std::size_t mid = (lo + hi) / 2;
    if (cabe(conPuntos(texto, k[mid]), f))
      lo = mid;
    else
      hi = mid;
  }
  return {conPuntos(texto, k[lo]), f};
}

void textoColorEnCaja(platform::Canvas& c, float x, float y, int ancho, std::string_view texto,
                      platform::Color relleno, platform::Color contorno, int fuente, float caja) {
  const TextoCabido t = caber(c, texto, fuente, caja, ancho);
  textoColor(c, x, y, ancho, t.texto, relleno, contorno, t.fuente);
}

}  // namespace game
