#pragma once
#include <string>

#include "game/shell/boton.h"
#include "game/shell/fondo.h"
#include "game/shell/juego.h"

namespace game {

// The scoreboard; it also picks the match weather when made, and starts the
// weather's effect every frame.
class panelMarcadorPartido : public Objeto {
 public:
  explicit panelMarcadorPartido(Juego& j);
  void onCreate() override;
  void onStep() override;
  void onDraw() override;

  int marcador1 = 0;  // the player's goals
  int marcador2 = 0;  // the computer's goals
};

// The speed control: factor 1, 2 or 4, the sequencing delay 60, 30 or 15.
class cronoCartas : public Objeto {
 public:
  explicit cronoCartas(Juego& j);
  void onCreate() override;
  void onPress() override;
  void onDraw() override;

  int numero = 1;
};

// Switches the hand between the turn's two positions. While the hand shows no
// card but the turn's other position still has some to play, it pulses with a
// glow: it is the way on.
class botonListarPorteros : public BotonPush {
 public:
  explicit botonListarPorteros(Juego& j);
  bool condicion() const override;
  void accion() override;
  void onStep() override;
  void onDraw() override;

  bool llamaLaAtencion() const;

  int pos = 1;
  int pulso = 0;  // frames of the current pulse run
  static constexpr int kPeriodoPulso = 40;
};

// The ball: starts the turn once the table is set.
class botonPelota : public BotonPush {
 public:
  explicit botonPelota(Juego& j);
  void onStep() override;
  void onDraw() override;
  void onPress() override;
  bool condicion() const override;
  void accion() override;

  void mostrarImagen() { imagenVisible = true; }
  bool imagenVisible = true;
};

// A star with the sum of one side's two slots: 1 the player's, 2 the computer's.
class estrellaSuma : public Objeto {
 public:
  estrellaSuma(Juego& j, int numero);
  void onDraw() override;
  int numero() const { return numero_; }
  int suma() const;

 private:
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

// Lays out the hand for the requested position (1..4), keeping to the turn's
// positions; see the parity rule in the .cpp.
void cambiarCartasPos(Juego& j, int p);

// The table is set: both player slots hold a card, or the hand has no card of
// the turn's positions left to fill an empty one (that slot then counts 0).
// Without the second half a lineup short of defenders, or one thinned out by
// eliminations, could never start its turn.
bool mesaLista(Juego& j);

}  // namespace game
