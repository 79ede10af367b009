/*
 * Turns a design index and two palette indices, given directly or read from the save, into a
 * shirt, and draws one as two tinted layers.
 */
#include "game/shell/camiseta.h"

#include "game/shell/guardado.h"
#include "game/shell/redondeo.h"

namespace game {

Camiseta camisetaDeIndices(int disenyo, int indice1, int indice2) {
  return {disenyo, devuelveColorIndice(indice1), devuelveColorIndice(indice2)};
}

Camiseta leerCamiseta(Guardado& gd, const claves::ClavesCamiseta& k) {
  return camisetaDeIndices(redondear(gd.numero(k.d1, 0)), redondear(gd.numero(k.c1, 0)),
                           redondear(gd.numero(k.c2, 0)));
}

void dibujarCamiseta(platform::Canvas& c, float x, float y, float escala, int disenyo,
                     platform::Color color1, platform::Color color2) {
  platform::SpriteDraw base;
  base.sprite = "Spr_fondoCamiseta";
  base.x = x;
  base.y = y;
  base.xscale = base.yscale = escala;
  base.tint = color1;
  c.drawSprite(base);
  if (disenyo < 0 || disenyo >= kDisenyos) return;
  // Copied from the base so that both layers share position and scale, and drawn second because it
  // has to lie on top of the base.
  platform::SpriteDraw capa = base;
  capa.sprite = "Spr_disenyoCamiseta";
  capa.frame = disenyo;
  capa.tint = color2;
  c.drawSprite(capa);
}

}  // namespace game
