#pragma once
#include <array>

#include "game/shell/carta.h"
#include "game/shell/juego.h"

namespace game {

class cartaJugador;

// A play slot: cartaObjetivo1 and 2 are the player's, 3 and 4 the computer's.
// It holds the card lying in it, in the shirt of the slot's club; for the
// computer's slots `indice` is the index into the opponent arrays.
class cartaObjetivo : public Objeto, public Carta {
 public:
  cartaObjetivo(Juego& j, int numero);
  void onCreate() override;
  void onPress() override;
  void onDraw() override;

  int numero() const { return numero_; }  // 1..4
  bool delJugador() const { return numero_ <= 2; }

  int ocupado = 0;
  float xOrigen = 0, yOrigen = 0;  // its place on the board

  // Takes a player card as it stands.
  void tomar(const cartaJugador& c);
  // Takes the opponent card at index i of the arrays.
  void tomarRival(int i);
  // Not occupied: a blank card of level 0, form 0 and no name.
  void vaciar();

 private:
  void poner(const Carta& c, int ocupa);

  int numero_;
};

// cartaObjetivo1..4 by number; nullptr when it does not exist.
cartaObjetivo* buscarCartaObjetivo(Juego& j, int numero);
// All four, indexed by number (index 0 unused), for an object's onLinked: the
// match screen's builder makes them, so a missing one fails loudly.
std::array<cartaObjetivo*, 5> huecosFijos(Juego& j);

}  // namespace game
