#pragma once
#include "game/shell/carta.h"
#include "game/shell/juego.h"

namespace game {

// One of the player's cards on the match screen (also the card the chest
// shows), holding its card. On the match screen `indice` runs 1..11 in reply
// order and `estado` is 0 in the hand, 1 on the table.
class cartaJugador : public Objeto, public Carta {
 public:
  explicit cartaJugador(Juego& j);
  void onCreate() override;
  void onStep() override;
  void onPress() override;
  void onDraw() override;

  int nivelMax = 0;    // level before form scaling (weather doubling included)
  int formaMax = 100;  // form as downloaded
  int subir = 0;      // 1 while raised as the selected card
  float yOrigen = 0;  // resting height on the hand row
  int destruir = 0;   // 1: eliminated; the card removes itself

  // Raising is instant; the way back down is this many pixels a frame.
  static constexpr float kPaso = 16;
  static constexpr float kAltura = 128;
};

}  // namespace game
