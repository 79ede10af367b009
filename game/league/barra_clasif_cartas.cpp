/*
 * Draws one club's table row from fields its creator fills in after construction. The bar goes
 * down first, then nine cells whose text, column point and box width share one index. Nothing is
 * cached, so a change to propio shows at the next draw.
 */
#include "game/league/barra_clasif_cartas.h"

#include "game/net/direccion.h"
#include "game/shell/fuentes.h"
#include "game/shell/propio.h"
#include "game/shell/texto.h"

namespace game {

namespace {
constexpr platform::Color kMorado{190, 85, 230};
constexpr platform::Color kAzul{85, 130, 230};
constexpr platform::Color kRojo{254, 50, 50};
constexpr platform::Color kAmarilloPuntos{255, 255, 0};
}  // namespace

barraClasifCartas::barraClasifCartas(Juego& j) : Objeto(j) { sprite = "Spr_barraClasif"; }

void barraClasifCartas::onDraw() {
  platform::Canvas& c = canvas();
  platform::SpriteDraw bar;
  bar.sprite = sprite;
  // Turns the left edge at x - 21 into the centre the sprite is drawn about: a bar 700 wide would
  // be centred at x + 329.
  bar.x = x - kMargenIzq + c.sprite(sprite).width / 2.0f;
  bar.y = y;
  if (propio) bar.tint = kTonoPropio;
  c.drawSprite(bar);
  if (propio)
    marcarPropio(c, bar.x, y, static_cast<float>(c.sprite(sprite).width), c.sprite(sprite).height);

  struct Celda {
    std::string texto;
    platform::Color color;
  };
  // The order must match kColumna and kCaja, which are read with the same index.
  const Celda celdas[9] = {
      {std::to_string(pos), platform::kBlack},
      {nombre, propio ? kOroPropio : platform::kWhite},
      {numeroComoTexto(jugados), kMorado},
      {numeroComoTexto(ganados), kAzul},
      {numeroComoTexto(empatados), platform::kWhite},
      {numeroComoTexto(perdidos), kRojo},
      {numeroComoTexto(gf), platform::kWhite},
      {numeroComoTexto(gc), platform::kWhite},
      {numeroComoTexto(puntos), kAmarilloPuntos},
  };
  const platform::Color antes = c.color();
  centrarTexto(c);
  for (int i = 0; i < 9; ++i) {
    // Fitted cell by cell, so a long name can change its own font without affecting the numbers.
    const TextoCabido t = caber(c, celdas[i].texto, kFuenteNombre, kCaja[i]);
    c.setFont(t.fuente);
    c.setColor(celdas[i].color);
    c.drawText(x + kColumna[i], y, t.texto);
  }
  c.setColor(antes);
}

}  // namespace game
