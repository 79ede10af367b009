#pragma once
#include <cstdint>
#include <string>

#include "game/shell/camiseta.h"

namespace game {

// One player card as every card object of the game holds it: the squad's
// cards, the hand and the play slots of the match, the chest's card and the
// roulette's target. It wears the shirt of the club it plays for. The start
// values are those of a card its creator has not filled in yet.
struct Carta : Camiseta {
  int nivel = 0;  // the squad screen's cards start at 40 instead
  int forma = 100;
  std::string nombre = "Jugador";
  int pos = 0;      // 1 goalkeeper, 2 defender, 3 midfielder, 4 forward
  int clima = 0;    // favoured weather 0..3
  double iden = 0;  // the server's id of the card
  std::int64_t precio = 0;
  int estado = 0;  // 1 in the lineup (squad screen) or on the table (match)
  int indice = 0;  // the card's number on its screen

  Carta& carta() { return *this; }
  const Carta& carta() const { return *this; }
  // Puts on another club's shirt; the player stays the same.
  void vestir(const Camiseta& c) { static_cast<Camiseta&>(*this) = c; }
  const Camiseta& camiseta() const { return *this; }
};

}  // namespace game
