#include "game/shell/camiseta.h"

namespace game {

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
  platform::SpriteDraw capa = base;
  capa.sprite = "Spr_disenyoCamiseta";
  capa.frame = disenyo;
  capa.tint = color2;
  c.drawSprite(capa);
}

}  // namespace game
