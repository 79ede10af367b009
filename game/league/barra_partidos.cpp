/*
 * Draws one past match in layers: the bar, the two shirts, the score and then the names. All
 * positions are fixed offsets from the row's left point, and the goals are coloured by comparing
 * both scores.
 */
#include "game/league/barra_partidos.h"

#include <utility>

#include "game/net/direccion.h"
#include "game/shell/camiseta.h"
#include "game/shell/fuentes.h"
#include "game/shell/propio.h"
#include "game/shell/texto.h"

namespace game {

// Judged from the first argument's side, so each score needs its own call with the arguments
// swapped: 2-1 gives green for the 2 and red for the 1, while 1-1 gives yellow twice.
platform::Color colorGoles(double propios, double ajenos) {
  if (propios > ajenos) return kVerdeForma;
  if (propios == ajenos) return kAmarillo;
  return kRojoForma;
}

barraPartidos::barraPartidos(Juego& j) : Objeto(j) { sprite = "Spr_barraPartidos"; }

void barraPartidos::onDraw() {
  platform::Canvas& c = canvas();
  platform::SpriteDraw bar;
  bar.sprite = sprite;
  bar.x = x - kMargenIzq + c.sprite(sprite).width / 2.0f;
  bar.y = y;
  c.drawSprite(bar);
  // Every row holds the player's club on the same side, so its name in gold
  // is enough to find it at a glance.

  dibujarCamiseta(c, x, y, escala, j1d1, j1c1, j1c2);
  dibujarCamiseta(c, x + kCamiseta2, y, escala, j2d1, j2c1, j2c2);

  const platform::Color antes = c.color();
  centrarTexto(c);
  c.setFont(kFuenteNombre);
  c.setColor(platform::kWhite);
  c.drawText(x + kGuion, y, "-");
  c.setColor(colorGoles(goles1, goles2));
  c.drawText(x + kGoles1, y, numeroComoTexto(goles1));
  c.setColor(colorGoles(goles2, goles1));
  c.drawText(x + kGoles2, y, numeroComoTexto(goles2));
  c.setColor(platform::kWhite);
  int lado = 0;
  for (const auto& [nx, nombre] : {std::pair{kNombre1, &nombre1}, std::pair{kNombre2, &nombre2}}) {
    const TextoCabido t = caber(c, *nombre, kFuenteAlineacion, kCajaNombre);
    c.setFont(t.fuente);
    // lado becomes 1 for the left name and 2 for the right before the comparison, so propio 0
    // matches neither and both stay white.
    c.setColor(++lado == propio ? kOroPropio : platform::kWhite);
    c.drawText(x + nx, y, t.texto);
  }
  c.setColor(antes);
}

}  // namespace game
