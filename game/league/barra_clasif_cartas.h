#pragma once
#include <string>

#include "game/shell/juego.h"

namespace game {

// One club's row of the league table, placed at its left point: the place
// number stands there and the other columns at fixed offsets to its right.
class barraClasifCartas : public Objeto {
 public:
  explicit barraClasifCartas(Juego& j);
  void onDraw() override;

  int pos = 0;
  std::string nombre;
  bool propio = false;  // the player's own club: its row stands out
  double jugados = 0, ganados = 0, empatados = 0, perdidos = 0;
  double gf = 0, gc = 0, puntos = 0;

  // Column points, from the row's left point, of place, name, J, G, E, P, GF,
  // GC and PTOS.
  static constexpr float kColumna[9] = {0, 180, 340, 390, 440, 490, 540, 590, 640};
  // Each column's box, centred on its point: the place tab, the name between the
  // tab and J, and 50 px for every number.
  static constexpr float kCaja[9] = {36, 280, 46, 46, 46, 46, 46, 46, 46};
  // The bar art is drawn about its centre; its left edge stands this far left
  // of the row's left point, so that the place number sits on the bar's place
  // tab and the points column inside its right end.
  static constexpr float kMargenIzq = 21;
};

}  // namespace game
