#pragma once
#include "game/shell/juego.h"
#include "game/shell/paleta.h"

namespace game {

// The next index of a control that steps through `cuantos` values: one more,
// back to 0 past the last. An index a reply brought from outside the range
// also goes to 0, so one press always lands on a real design or colour.
int siguienteIndice(int indice, int cuantos);

// The shirt preview of the editor. A press steps to the next design. Until
// the club's shirt and name have loaded (`cargada`) every control of the
// editor ignores presses.
class camisetaEditar : public Objeto {
 public:
  explicit camisetaEditar(Juego& j);
  void onPress() override;
  void onDraw() override;

  int tipoDisenyo = 6;
  platform::Color color1 = devuelveColorIndice(3);
  platform::Color color2 = devuelveColorIndice(9);
  bool cargada = false;
};

// A colour swatch: a press steps its palette index and gives the preview the
// new colour. It shows the preview's colour that it controls.
class pinturaCamiseta : public Objeto {
 public:
  pinturaCamiseta(Juego& j, int cual);
  void onLinked() override;
  void onPress() override;
  void onDraw() override;

  int pintura = 0;

 private:
  int cual_;  // 1: the base colour, 2: the design's colour
  camisetaEditar* editor_ = nullptr;
  platform::Color& color() const { return cual_ == 1 ? editor_->color1 : editor_->color2; }
};

class pintura1camiseta : public pinturaCamiseta {
 public:
  explicit pintura1camiseta(Juego& j) : pinturaCamiseta(j, 1) {}
};

class pintura2camiseta : public pinturaCamiseta {
 public:
  explicit pintura2camiseta(Juego& j) : pinturaCamiseta(j, 2) {}
};

}  // namespace game
