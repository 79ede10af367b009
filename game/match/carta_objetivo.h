#pragma once
#include <array>
#include <string>

#include "game/match/reglas.h"
#include "game/shell/juego.h"
#include "platform/types.h"

namespace game {

class cartaJugador;
class descargarMazo;

// A play slot: cartaObjetivo1 and 2 are the player's, 3 and 4 the computer's.
// A view of the slot of the same number in the screen's Partido (its fields
// are that slot's); for the computer's slots `indice` is the index into the
// opponent's lineup.
class cartaObjetivo : public Objeto {
 public:
  cartaObjetivo(Juego& j, descargarMazo& m, int numero);
  void onCreate() override;
  void onPress() override;
  void onDraw() override;

  int numero() const { return numero_; }  // 1..4
  bool delJugador() const { return numero_ <= 2; }

 private:
  descargarMazo& mazo_;
  int numero_;

 public:
  Hueco& hueco;  // the slot in the match: the card lying in it
  int& ocupado;
  int& indice;
  int& pos;
  int& nivel;
  int& forma;
  std::string& nombre;
  int& clima;
  int& tipoD;  // the slot's shirt: its club's once the match has loaded
  platform::Color& c1;
  platform::Color& c2;
  float xOrigen = 0, yOrigen = 0;  // its place on the board

  // Takes a player card's values (indice, pos, nivel, forma, nombre, clima).
  void tomar(const cartaJugador& c);
  // Takes the opponent card at index i of its lineup.
  void tomarRival(int i);
  // Not occupied, position 0, level 0, form 0, empty name, indice 0, weather 0.
  void vaciar();
};

// cartaObjetivo1..4 by number; nullptr when it does not exist.
cartaObjetivo* buscarCartaObjetivo(Juego& j, int numero);
// All four, indexed by number (index 0 unused), for an object's onLinked: the
// match screen's builder makes them, so a missing one fails loudly.
std::array<cartaObjetivo*, 5> huecosFijos(Juego& j);

}  // namespace game
