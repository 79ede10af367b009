#include "game/squad/camiseta_editar.h"

#include "game/shell/camiseta.h"

namespace game {

int siguienteIndice(int indice, int cuantos) {
  // Compared before adding, so that no index, however large, overflows.
  return indice >= 0 && indice < cuantos - 1 ? indice + 1 : 0;
}

// The base art gives the preview its size, and so the area a press must hit.
camisetaEditar::camisetaEditar(Juego& j) : Objeto(j) { sprite = "Spr_fondoCamiseta"; }

void camisetaEditar::onPress() {
  if (!cargada) return;
  tipoDisenyo = siguienteIndice(tipoDisenyo, kDisenyos);
}

void camisetaEditar::onDraw() { dibujarCamiseta(canvas(), x, y, 1, tipoDisenyo, color1, color2); }

pinturaCamiseta::pinturaCamiseta(Juego& j, int cual) : Objeto(j), cual_(cual) {
  sprite = "Spr_pintura";
}

void pinturaCamiseta::onLinked() { editor_ = &j.fijo<camisetaEditar>(); }

void pinturaCamiseta::onPress() {
  if (!editor_->cargada) return;
  pintura = siguienteIndice(pintura, kColoresPaleta);
  color() = devuelveColorIndice(pintura);
}

void pinturaCamiseta::onDraw() {
  blend = color();
  Objeto::onDraw();
}

}  // namespace game
