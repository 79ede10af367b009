#pragma once
#include <string_view>

#include "game/shell/juego.h"

namespace game {

class descargarMazo;

// Short hints on the first match of a device, each while it applies: placing
// two cards, pressing the ball, what the roulette does, and on the first
// defending turn the round button that changes positions. Once the last has
// shown the device remembers it, and no later match shows them.
class consejoPartido : public Objeto {
 public:
  consejoPartido(Juego& j, const descargarMazo& m);
  void onCreate() override;
  void onStep() override;
  void onDraw() override;

  // The hint that applies now, if any.
  std::string_view actual() const;

  static constexpr std::string_view kPonerCartas =
      "Pulsa una carta y luego un hueco de la mesa: juegas dos por turno";
  static constexpr std::string_view kPulsarBalon =
      "¡Mesa lista! Pulsa el balón para jugar el turno";
  static constexpr std::string_view kRuleta =
      "La ruleta puede expulsar, doblar o dividir una carta, o dar un gol";
  static constexpr std::string_view kBotonRedondo =
      "Defiendes: el botón redondo cambia entre portero y defensas";

  static constexpr float kY = 470;        // between the table and the hand
  static constexpr float kYRuleta = 548;  // below the wheel
  static constexpr float kAncho = 720;

 private:
  const descargarMazo& mazo_;
  bool ultimoVisto_ = false;
};

}  // namespace game
