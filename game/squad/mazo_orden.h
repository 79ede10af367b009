#pragma once
#include "game/shell/globales.h"
#include "game/shell/juego.h"

namespace game {

// List layout: parks the selection marker and its buttons, lowers every list
// card and puts the cards of page `listado` in the row's columns, the rest off
// the screen. Lineup cards and sold cards are left out.
void ordenarCartasMazo(Juego& j);

// Lineup layout and counts: every lineup card to its position group, counted
// into totalp, totald, totalm and totaldl. A card of an unknown position is
// neither moved nor counted.
void ordenarMazoConvocado(Juego& j);

// The three lineup rules: eleven players, one goalkeeper, at most five in each
// outfield position. There is no lower limit for an outfield position.
bool alineacionValida(int totalp, int totald, int totalm, int totaldl);
inline bool alineacionValida(const Globales& g) {
  return alineacionValida(g.totalp, g.totald, g.totalm, g.totaldl);
}

}  // namespace game
