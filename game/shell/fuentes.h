#pragma once
// The game's fonts: numbered fonts and named fonts share one table so that
// every size decision lives in one place. The game gives the table to the
// canvas when it starts (Juego), so setFont takes these numbers.

#include "platform/fonts.h"

namespace game {

inline constexpr int kFont2 = 2;
inline constexpr int kFont4 = 4;
inline constexpr int kFont5 = 5;
inline constexpr int kFuenteNombre = 10;
inline constexpr int kFuenteAlineacion = 11;
inline constexpr int kFuenteAmistoso50 = 12;
// Narrower steps of the fonts that names are written in, for a name that would
// not fit its box.
inline constexpr int kFont2Menor = 20;
inline constexpr int kFont2Minima = 21;
inline constexpr int kFont5Menor = 22;
inline constexpr int kFont5Minima = 23;
inline constexpr int kFuenteNombreMenor = 24;
inline constexpr int kFuenteNombreMinima = 25;
inline constexpr int kFuenteAlineacionMenor = 26;
inline constexpr int kFuenteAlineacionMinima = 27;

// The first is the one a canvas starts in, and the one a number missing here
// falls back to.
inline constexpr platform::FontSpec kFuentes[] = {
    {kFont2, "2", 17, true, kFont2Menor},
    {kFont4, "4", 34, true},
    {kFont5, "5", 13, true, kFont5Menor},
    {kFuenteNombre, "fuenteNombre", 17, true, kFuenteNombreMenor},
    {kFuenteAlineacion, "fuenteAlineacion", 16, true, kFuenteAlineacionMenor},
    {kFuenteAmistoso50, "fuenteAmistoso50", 40, true},
    {kFont2Menor, "2 menor", 14, true, kFont2Minima},
    {kFont2Minima, "2 minima", 12, true},
    {kFont5Menor, "5 menor", 11, true, kFont5Minima},
    {kFont5Minima, "5 minima", 9, true},
    {kFuenteNombreMenor, "fuenteNombre menor", 14, true, kFuenteNombreMinima},
    {kFuenteNombreMinima, "fuenteNombre minima", 12, true},
    {kFuenteAlineacionMenor, "fuenteAlineacion menor", 13, true, kFuenteAlineacionMinima},
    {kFuenteAlineacionMinima, "fuenteAlineacion minima", 11, true},
};

inline const platform::FontSpec& fuente(int id) { return platform::fontSpec(kFuentes, id); }

}  // namespace game
