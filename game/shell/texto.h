#pragma once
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

}  // namespace game
