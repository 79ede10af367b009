#pragma once
// Everything of the match screen in one include.
#include "game/match/animaciones.h"
#include "game/match/carta_jugador.h"
#include "game/match/carta_objetivo.h"
#include "game/match/descargar_mazo.h"
#include "game/match/secuenciador.h"
#include "game/match/tablero.h"
