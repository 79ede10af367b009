#pragma once
#include "platform/types.h"

namespace game {

inline constexpr int kColoresPaleta = 25;

// The shirt palette. An index outside 0..24 can only come from a server reply;
// it yields white, the colour the art itself is drawn in, so such a shirt shows
// plain art rather than a guessed colour.
platform::Color devuelveColorIndice(int indice);

// Colours the card faces share.
inline constexpr platform::Color kNaranja{255, 160, 64};
inline constexpr platform::Color kAmarillo{255, 255, 0};
inline constexpr platform::Color kVerdeForma{0, 255, 0};
inline constexpr platform::Color kRojoForma{255, 0, 0};
inline constexpr platform::Color kVerdeClima{0, 128, 0};

// Frame overlay image for a level: one tier per five levels, from 0.
int marcoNivel(int nivel);

// Colour of the form number: full form green, down to 70 orange, below red.
platform::Color colorForma(int forma);

// Colour of the level number where the weather counts: dark green when the
// card's favoured weather is the match weather, black otherwise.
platform::Color colorNivelClima(int clima, int tiempo);

}  // namespace game
