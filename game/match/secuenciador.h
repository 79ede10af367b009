#pragma once
#include <functional>

#include "game/shell/juego.h"

// How the board meets the turn sequencer and the roulette, which live in their
// own files and are built after the board.
//
// * `jugarCartaCPU` derives from `baseJugarCartaCPU`, `ruletaJuego` from
//   `baseRuletaJuego`. The board only ever asks whether one of them exists
//   (existeSecuenciador / existeRuleta), so it needs neither class.
// * The ball starts a turn through `descargarMazo::crearSecuenciador`, a
//   std::function the match screen's builder fills (poblar_r_juegoCartas in
//   salas_match.cpp). Until the sequencer exists the hook is empty and the
//   ball does nothing; the sequencer's file supplies
//       void crearJugarCartaCPU(Juego&, float x, float y);
//   and the builder gets one line: `mazo->crearSecuenciador = crearJugarCartaCPU;`
// * When the sequencer removes itself the ball shows its picture again by
//   itself (it looks every frame); `botonPelota::mostrarImagen()` does it at once.
// * A player slot may be empty when the ball is pressed (ocupado 0, indice 0,
//   nivel 0): the hand held no card of the turn's positions for it. It counts
//   level 0; the hand-back finds no card with indice 0 and skips it.
namespace game {

class baseJugarCartaCPU : public Objeto {
 public:
  using Objeto::Objeto;
};

class baseRuletaJuego : public Objeto {
 public:
  using Objeto::Objeto;
};

using FabricaSecuenciador = std::function<void(Juego&, float x, float y)>;

inline bool existeSecuenciador(Juego& j) { return j.buscar<baseJugarCartaCPU>() != nullptr; }
inline bool existeRuleta(Juego& j) { return j.buscar<baseRuletaJuego>() != nullptr; }

}  // namespace game
