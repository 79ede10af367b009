#pragma once
// Everything of the match screen in one include.
//
// - reglas.h: the match as a value (Partido: both lineups, the table's four
//   slots, turn, score, speed factor, the hand's list position, the
//   roulette's target) and the rules over it; every rule is written there
//   once.
// - descargarMazo: the screen's Partido (tests and tools read it with
//   find<descargarMazo>()); mostrarMano(p) lays out the hand; the hook
//   crearSecuenciador (secuenciador.h).
// - The objects are views and inputs of that value, made with a reference to
//   it: cartaJugador (card `indice` of the player's lineup), cartaObjetivo
//   (slot 1..4, buscarCartaObjetivo(j, n)), panelMarcadorPartido (marcador1,
//   marcador2), cronoCartas (numero, the factor; g().velocidad the delay),
//   botonListarPorteros (pos), estrellaSuma, consejoPartido, and the ball.
// - The sequencer and the roulette take the fixed objects in onLinked and
//   fail loudly without them.
// - effects: j.crear<animacionInvocar>(x, y) and the others, celebracionGol.
// - disposicion.h: where everything stands.
#include "game/match/animaciones.h"
#include "game/match/carta_jugador.h"
#include "game/match/carta_objetivo.h"
#include "game/match/descargar_mazo.h"
#include "game/match/disposicion.h"
#include "game/match/reglas.h"
#include "game/match/secuenciador.h"
#include "game/match/tablero.h"
