#pragma once
#include <cstdint>

#include "game/shell/carta.h"
#include "platform/canvas.h"

namespace game {

// A card face shows a card as it is: the face takes the card's value whole.
using CaraCarta = Carta;

enum class Variante {
  Mano,               // hand card on the match board: level with the weather highlight
  Cofre,              // the card a chest reveals: drawn as a hand card
  HuecoOcupado,       // a play slot holding a card: as a hand card
  HuecoVacioJugador,  // one of the player's empty slots: the card back at half opacity
  HuecoVacioRival,    // one of the computer's empty slots: the card back, opaque
  Ruleta,             // the roulette's target: highlight, and always the first frame tier
  Mazo,               // squad list card: level in black, name followed by estado
  Alineacion,         // squad lineup card: the half-size face
};

// The card face centred on (x, y). `tiempo` is the match weather the highlight
// compares with. `conPrecio` adds the price tag to a squad list card (the squad
// screen decides when its selected card shows it).
void dibujarCarta(platform::Canvas& c, const Carta& carta, float x, float y, Variante v, int tiempo,
                  bool conPrecio = false);

// "$ <precio>" as a squad list card shows it, placed for the card at (x, y).
void dibujarPrecio(platform::Canvas& c, std::int64_t precio, float x, float y);

}  // namespace game
