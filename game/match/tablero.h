#pragma once
#include <array>
#include <string>

#include "game/match/reglas.h"

#include "game/shell/boton.h"
#include "game/shell/fondo.h"
#include "game/shell/juego.h"

namespace game {

class cartaObjetivo;
class descargarMazo;

// The scoreboard; it also starts the match weather's effect every frame.
class panelMarcadorPartido : public Objeto {
 public:
  panelMarcadorPartido(Juego& j, Partido& p);
  void onCreate() override;
  void onStep() override;
  void onDraw() override;

 private:
  const Partido& partido_;

 public:
  int& marcador1;  // the player's goals
  int& marcador2;  // the computer's goals
};

// The speed control: factor 1, 2 or 4, the sequencing delay 60, 30 or 15.
class cronoCartas : public Objeto {
 public:
  cronoCartas(Juego& j, Partido& p);
  void onCreate() override;
  void onPress() override;
  void onDraw() override;

  int& numero;  // the match's speed factor
};

// Switches the hand between the turn's two positions. While the hand shows no
// card but the turn's other position still has some to play, it pulses with a
// glow: it is the way on.
class botonListarPorteros : public BotonPush {
 public:
  botonListarPorteros(Juego& j, descargarMazo& m);
  bool condicion() const override;
  void accion() override;
  void onStep() override;
  void onDraw() override;

  bool llamaLaAtencion() const;

 private:
  descargarMazo& mazo_;

 public:
  int& pos;       // the match's posMano
  int pulso = 0;  // frames of the current pulse run
  static constexpr int kPeriodoPulso = 40;
};

// The ball: starts the turn once the table is set.
class botonPelota : public BotonPush {
 public:
  botonPelota(Juego& j, descargarMazo& m);
  void onStep() override;
  void onDraw() override;
  void onPress() override;
  bool condicion() const override;
  void accion() override;

  void mostrarImagen() { imagenVisible = true; }
  bool imagenVisible = true;

 private:
  descargarMazo& mazo_;
};

// A star with the sum of one side's two slots: 1 the player's, 2 the computer's.
class estrellaSuma : public Objeto {
 public:
  estrellaSuma(Juego& j, const Partido& p, int numero);
  void onDraw() override;
  int numero() const { return numero_; }
  int suma() const;

 private:
  const Partido& partido_;
  int numero_;
};

// The board's background; it also shows the effects meant to lie behind the
// cards (a cloud drifting over the pitch), which would otherwise be hidden
// beneath the opaque pitch.
class fondoPartido : public fondo {
 public:
  explicit fondoPartido(Juego& j);
  void onDraw() override;
};

// The match screen's descargarMazo::mostrarMano, for tools and tests that
// hold only the game.
void cambiarCartasPos(Juego& j, int p);

}  // namespace game
