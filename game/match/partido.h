#pragma once
// Everything of the match screen in one include.
//
// What the turn sequencer and the roulette work with:
// - reglas.h: the match as a value (Partido) and the rules over it; every
//   rule is written there once and the objects below only show and feed it.
// - descargarMazo (j.buscar<descargarMazo>()): the Partido of this screen
//   (turno, ataque, defensa, exper, dinero, the shirts, the opponent arrays
//   nombre2 .. expulsado2 indexed 1..11, puedeJugar(pos)) and the hook
//   crearSecuenciador (secuenciador.h).
// - cartaObjetivo 1..4 (buscarCartaObjetivo(j, n)): the slot fields, tomar(),
//   tomarRival(i), vaciar(); xOrigen/yOrigen for putting a slot back.
// - cartaJugador objects (j.eng.all<cartaJugador>()), matched by indice; set
//   destruir = 1 to take one out of the match.
// - panelMarcadorPartido: marcador1 (the player), marcador2 (the computer).
// - cronoCartas: numero, the speed factor 1, 2 or 4; g().velocidad the delay.
// - botonListarPorteros: pos; cambiarCartasPos(j, p) lays out the hand.
// - botonPelota: mostrarImagen().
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
