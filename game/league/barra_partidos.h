#pragma once
#include <string>

#include "game/shell/juego.h"
#include "game/shell/paleta.h"

namespace game {

// One past match: both shirts, both names and the score, the goals coloured
// by who won. Placed at its left point, where the left shirt stands.
class barraPartidos : public Objeto {
 public:
  explicit barraPartidos(Juego& j);
  void onDraw() override;

  std::string nombre1, nombre2;
  double goles1 = 0, goles2 = 0;
  int j1d1 = 0;
  platform::Color j1c1 = devuelveColorIndice(0), j1c2 = devuelveColorIndice(0);
  int j2d1 = 0;
  platform::Color j2c1 = devuelveColorIndice(0), j2c2 = devuelveColorIndice(0);
  float escala = 0.35f;
  int propio = 0;  // 1 or 2: the side of the player's own club, its name in gold

  static constexpr float kCamiseta2 = 680;
  static constexpr float kGuion = 340;
  static constexpr float kGoles1 = 310, kGoles2 = 370;
  static constexpr float kNombre1 = 170, kNombre2 = 510;
  // Each name's box, centred on its point: clear of its shirt and of the goals.
  static constexpr float kCajaNombre = 236;
  // The bar art is drawn about its centre; its left edge stands this far left
  // of the row's left point, which puts the art's two shirt spots under the
  // shirts (the bar reaches as far past the right shirt).
  static constexpr float kMargenIzq = 40;
};

// Green for the side that scored more, yellow for a draw, red for fewer.
platform::Color colorGoles(double propios, double ajenos);

}  // namespace game
