#pragma once
#include <string>
#include <string_view>

#include "platform/canvas.h"

namespace game {

// Outlined text: the text in the outline colour at every offset within `ancho`
// pixels, then once in the fill colour on top, in the caller's alignment. The
// drawing colour is left as it was; the font stays selected.
void textoColor(platform::Canvas& c, float x, float y, int ancho, std::string_view texto,
                platform::Color relleno, platform::Color contorno, int fuente);

// Selects centred alignment both ways, as nearly every caller wants.
void centrarTexto(platform::Canvas& c);

// A text made to fit a box `caja` pixels wide, outline included.
struct TextoCabido {
  std::string texto;
  int fuente;
};

// The one fitting rule for a text in a box: it keeps its font while it fits,
// steps down through the font's narrower sizes, and in the narrowest is cut at
// a letter and ended with "…". Every letter stays whenever a size can hold it.
TextoCabido caber(platform::Canvas& c, std::string_view texto, int fuente, float caja,
                  int contorno = 0);

// textoColor for a text with a box: fitted first, then drawn.
void textoColorEnCaja(platform::Canvas& c, float x, float y, int ancho, std::string_view texto,
                      platform::Color relleno, platform::Color contorno, int fuente, float caja);

}  // namespace game
