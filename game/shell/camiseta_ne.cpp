/*
 * Gives a decorative shirt its fixed look on creation, then draws it with the name over it.
 */
#include "game/shell/camiseta_ne.h"

#include "game/shell/camiseta.h"
#include "game/shell/fuentes.h"
#include "game/shell/paleta.h"
#include "game/shell/texto.h"

namespace game {

void camisetaNE::onCreate() {
  tipoD = 6;
  color1 = devuelveColorIndice(3);
  color2 = devuelveColorIndice(9);
  escala = 0.85f;
  nombre = "EQUIPO 1";
}

void camisetaNE::onDraw() {
  dibujarCamiseta(canvas(), x, y, escala, tipoD, color1, color2);
  centrarTexto(canvas());
  // The 45 px do not follow escala, so a larger shirt would come closer to its name.
  textoColor(canvas(), x, y - 45, 3, nombre, platform::kWhite, platform::kBlack, kFont2);
}

}  // namespace game
