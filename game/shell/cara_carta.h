#pragma once
#include <cstdint>
#include <string>

#include "game/shell/paleta.h"
#include "platform/canvas.h"

namespace game {

// What a card face shows of a player card. The start values are those of a
// card object its creator has not filled in yet; a chest card keeps this shirt.
struct CaraCarta {
  int pos = 0;    // 1 goalkeeper .. 4 forward; picks the background
  int nivel = 0;  // squad screen cards start at 40 instead
  int forma = 100;
  std::string nombre = "Jugador";
  int clima = 0;   // favoured weather 0..3
  int estado = 0;  // lineup flag, shown after the name on squad list cards
  std::int64_t precio = 0;
  int indice = 0;
  int tipoD = 9;  // shirt design
  platform::Color c1 = devuelveColorIndice(4);
  platform::Color c2 = devuelveColorIndice(7);
};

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
void dibujarCarta(platform::Canvas& c, const CaraCarta& carta, float x, float y, Variante v,
                  int tiempo, bool conPrecio = false);

// "$ <precio>" as a squad list card shows it, placed for the card at (x, y).
void dibujarPrecio(platform::Canvas& c, std::int64_t precio, float x, float y);

}  // namespace game
