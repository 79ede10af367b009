#pragma once
#include <string>

#include "game/match/reglas.h"
#include "game/shell/carta.h"
#include "game/shell/juego.h"

namespace game {

// One of the player's cards: on the match screen a view of card `indice` of
// the screen's Partido, which its fields read and write; the card the chest
// reveals holds its own card instead. Which of the two it is, is said when it
// is made.
class cartaJugador : public Objeto {
  CartaPartido propia_;  // the chest's card (declared first: the fields may refer to it)
  Partido* partido_ = nullptr;
  CartaPartido& carta_;

 public:
  // The chest's card.
  explicit cartaJugador(Juego& j);
  // Hand card `indice` (1..11) of the match.
  cartaJugador(Juego& j, Partido& p, int indice);
  void onCreate() override;
  void onStep() override;
  void onPress() override;
  void onDraw() override;

  Carta& carta() { return carta_; }
  const Carta& carta() const { return carta_; }
  bool enPartido() const { return partido_ != nullptr; }

  // The card's fields, as the tools and the chest read and set them.
  int& nivel;
  int& forma;
  std::string& nombre;
  int& pos;
  int& clima;
  int& indice;  // on the match screen 1..11 in reply order
  int& estado;  // 0 in the hand, 1 on the table
  int& tipoD;   // the shirt: the club's on the match screen
  platform::Color& c1;
  platform::Color& c2;
  int& nivelMax;      // level before form scaling (weather doubling included)
  int& formaMax;      // form as downloaded
  int& destruir;      // 1: sent off; the card removes itself
  int subir = 0;      // 1 while raised as the selected card
  float yOrigen = 0;  // resting height on the hand row

  // Raising is instant; the way back down is this many pixels a frame.
  static constexpr float kPaso = 16;
  static constexpr float kAltura = 128;

 private:
  cartaJugador(Juego& j, Partido* p, CartaPartido* c);
};

}  // namespace game
