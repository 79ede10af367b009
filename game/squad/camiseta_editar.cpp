#include "game/squad/camiseta_editar.h"

#include "game/shell/camiseta.h"
#include "game/squad/descargar_camiseta.h"

namespace game {

int siguienteIndice(int indice, int cuantos) {
  // Compared before adding, so that no index, however large, overflows.
  return indice >= 0 && indice < cuantos - 1 ? indice + 1 : 0;
}

bool editorCargando(Juego& j) { return j.buscar<descargarCamiseta>() != nullptr; }

// The base art gives the preview its size, and so the area a press must hit.
camisetaEditar::camisetaEditar(Juego& j) : Objeto(j) { sprite = "Spr_fondoCamiseta"; }

void camisetaEditar::onPress() {
  if (editorCargando(j)) return;
  tipoDisenyo = siguienteIndice(tipoDisenyo, kDisenyos);
}

void camisetaEditar::onDraw() { dibujarCamiseta(canvas(), x, y, 1, tipoDisenyo, color1, color2); }

pinturaCamiseta::pinturaCamiseta(Juego& j, int cual) : Objeto(j), cual_(cual) {
  sprite = "Spr_pintura";
}

void pinturaCamiseta::onPress() {
  if (editorCargando(j)) return;
  pintura = siguienteIndice(pintura, kColoresPaleta);
  if (camisetaEditar* c = j.buscar<camisetaEditar>()) {
    (cual_ == 1 ? c->color1 : c->color2) = devuelveColorIndice(pintura);
  }
}

void pinturaCamiseta::onDraw() {
  const camisetaEditar* c = j.buscar<camisetaEditar>();
  blend = c ? (cual_ == 1 ? c->color1 : c->color2) : devuelveColorIndice(pintura);
  Objeto::onDraw();
}

}  // namespace game
