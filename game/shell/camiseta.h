#pragma once
#include "game/shell/claves.h"
#include "game/shell/paleta.h"
#include "platform/canvas.h"

namespace game {

class Guardado;

inline constexpr int kDisenyos = 27;

// A club shirt as objects keep it: the design index and the two colours,
// resolved through the palette once, when the shirt is taken over. The start
// values are the shirt a card shows before anyone dresses it (a chest card).
struct Camiseta {
  int tipoD = 9;
  platform::Color c1 = devuelveColorIndice(4);
  platform::Color c2 = devuelveColorIndice(7);
};

// The shirt of the three indices a reply or the save file carries.
Camiseta camisetaDeIndices(int disenyo, int indice1, int indice2);

// The shirt stored under `claves` (the club's own, or the opponent's), each
// index 0 when missing.
Camiseta leerCamiseta(Guardado& gd, const claves::ClavesCamiseta& claves);

// A club shirt centred on (x, y): the base in the first colour, the design
// overlay in the second. A design outside 0..26 (only a server reply can bring
// one) draws the base alone: a plain shirt in the club's first colour reads
// better than some other club's design.
void dibujarCamiseta(platform::Canvas& c, float x, float y, float escala, int disenyo,
                     platform::Color color1, platform::Color color2);
inline void dibujarCamiseta(platform::Canvas& c, float x, float y, float escala,
                            const Camiseta& k) {
  dibujarCamiseta(c, x, y, escala, k.tipoD, k.c1, k.c2);
}

}  // namespace game
