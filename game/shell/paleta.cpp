/*
 * Turns shirt indices, levels, form and weather into the colours and frame numbers cards are drawn
 * with; no function here keeps state.
 */
#include "game/shell/paleta.h"

#include "game/shell/redondeo.h"

namespace game {

namespace {
constexpr platform::Color kPaleta[kColoresPaleta] = {
    {255, 255, 255}, {64, 77, 255},   {225, 55, 55},   {170, 30, 190},  {29, 180, 64},
    {250, 230, 20},  {0, 0, 0},       {250, 130, 20},  {147, 69, 0},    {252, 180, 130},
    {167, 255, 130}, {130, 200, 255}, {190, 180, 255}, {240, 180, 240}, {240, 40, 40},
    {0, 157, 140},   {150, 150, 150}, {111, 255, 186}, {196, 255, 111}, {255, 243, 111},
    {255, 165, 111}, {200, 200, 200}, {96, 157, 0},    {33, 0, 157},    {157, 0, 44},
};
}  // namespace

platform::Color devuelveColorIndice(int indice) {
  if (indice < 0 || indice >= kColoresPaleta) return platform::kWhite;
  return kPaleta[indice];
}

// Levels up to 5 give 0, 6 to 10 give 1: level 6 is 3 / 5.0 = 0.6, rounded to 1. The guard keeps
// level 0 from giving -1.
int marcoNivel(int nivel) { return nivel > 2 ? redondear((nivel - 3) / 5.0) : 0; }

platform::Color colorForma(int forma) {
  if (forma >= 100) return kVerdeForma;
  if (forma >= 70) return kNaranja;
  return kRojoForma;
}

platform::Color colorNivelClima(int clima, int tiempo) {
  // Outside a match tiempo is 4, which equals no favoured weather, so the number stays black.
  return clima == tiempo ? kVerdeClima : platform::kBlack;
}

}  // namespace game
