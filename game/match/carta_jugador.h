#pragma once
#include <string>

#include "game/shell/juego.h"
#include "platform/types.h"

namespace game {

// One of the player's cards on the match screen (also the card the chest
// shows). On the match screen `indice` runs 1..11 in reply order.
class cartaJugador : public Objeto {
 public:
  explicit cartaJugador(Juego& j);
  void onCreate() override;
  void onStep() override;
  void onPress() override;
  void onDraw() override;

  int nivel = 0;
  int forma = 100;
  std::string nombre = "Jugador";
  int pos = 0;
  int clima = 0;
  int indice = 0;
  int estado = 0;  // 0 in the hand, 1 on the table
  int nivelMax = 0;    // level before form scaling (weather doubling included)
  int formaMax = 100;  // form as downloaded
  int tipoD = 9;
  platform::Color c1{29, 180, 64};
  platform::Color c2{250, 130, 20};
  int subir = 0;      // 1 while raised as the selected card
  float yOrigen = 0;  // resting height on the hand row
  int destruir = 0;   // 1: eliminated; the card removes itself

  // Raising is instant; the way back down is this many pixels a frame.
  static constexpr float kPaso = 16;
  static constexpr float kAltura = 128;
};

}  // namespace game
