#pragma once
#include <string>

#include "game/shell/juego.h"

namespace game {

// A one-shot effect: plays its sound once when made, runs its animation and
// removes itself after the last image.
class animacionEfecto : public Objeto {
 public:
  animacionEfecto(Juego& j, std::string imagen, std::string sonido, float velocidad);
  void onCreate() override;
  void onStep() override;
  void onAnimationEnd() override;

 protected:
  std::string sonido_;
  float velocidad_;
};

class animacionInvocar : public animacionEfecto {
 public:
  explicit animacionInvocar(Juego& j);
};
class animacionBajar : public animacionEfecto {
 public:
  explicit animacionBajar(Juego& j);
};
class animacionSubir : public animacionEfecto {
 public:
  explicit animacionSubir(Juego& j);
};
class animacionEliminar : public animacionEfecto {
 public:
  explicit animacionEliminar(Juego& j);
};

// The goal celebration; its pace follows the speed control (0.1, 0.2, 0.4).
class celebracionGol : public animacionEfecto {
 public:
  explicit celebracionGol(Juego& j);
  void onLinked() override;
};

}  // namespace game
