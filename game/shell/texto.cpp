#include "game/shell/texto.h"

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

}  // namespace game
