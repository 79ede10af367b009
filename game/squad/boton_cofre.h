#pragma once
#include "game/shell/boton.h"

namespace game {

// One chest of the shop. Its face carries the price and the level range; a
// counted release buys it when the panel's balance covers the price. No sound:
// the opening screen makes its own.
class panelMenuInfo;

class botonCofre : public BotonPush {
 public:
  explicit botonCofre(Juego& j, std::string imagen = "Spr_cofre1");
  void onLinked() override;
  void accion() override;
  void onDraw() override;
  // Whether the balance on the panel covers the price.
  bool alcanza() const;

  int precio = 500;
  int nMin = 5;
  int nMax = 10;

  // Where the range stands below the chest's centre, clear of the chest art.
  static constexpr float kBajoRango = 107;
  static constexpr platform::Color kTonoInalcanzable{110, 110, 120};
  static constexpr float kAlfaInalcanzable = 0.75f;
  static constexpr platform::Color kRojoPrecio{255, 60, 50};

 private:
  const panelMenuInfo* panel_ = nullptr;
};

}  // namespace game
