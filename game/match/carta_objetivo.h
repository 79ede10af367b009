#pragma once
#include <array>
#include <string>

#include "game/shell/juego.h"
#include "platform/types.h"

namespace game {

class cartaJugador;

// A play slot: cartaObjetivo1 and 2 are the player's, 3 and 4 the computer's.
// It holds copies of the values of the card lying in it; for the computer's
// slots `indice` is the index into the opponent arrays.
class cartaObjetivo : public Objeto {
 public:
  cartaObjetivo(Juego& j, int numero);
  void onCreate() override;
  void onPress() override;
  void onDraw() override;

  int numero() const { return numero_; }  // 1..4
  bool delJugador() const { return numero_ <= 2; }

  int ocupado = 0;
  int indice = 0;
  int pos = 0;
  int nivel = 0;
  int forma = 100;
  std::string nombre = "Jugador";
  int clima = 0;
  int tipoD = 9;
  platform::Color c1{29, 180, 64};
  platform::Color c2{250, 130, 20};
  float xOrigen = 0, yOrigen = 0;  // its place on the board

  // Takes a player card's values (indice, pos, nivel, forma, nombre, clima).
  void tomar(const cartaJugador& c);
  // Takes the opponent card at index i of the arrays.
  void tomarRival(int i);
  // Not occupied, position 0, level 0, form 0, empty name, indice 0, weather 0.
  void vaciar();

 private:
  int numero_;
};

// cartaObjetivo1..4 by number; nullptr when it does not exist.
cartaObjetivo* buscarCartaObjetivo(Juego& j, int numero);
// All four, indexed by number (index 0 unused), for an object's onLinked: the
// match screen's builder makes them, so a missing one fails loudly.
std::array<cartaObjetivo*, 5> huecosFijos(Juego& j);

}  // namespace game
