#pragma once
#include <array>
#include <string>
#include <string_view>

#include "game/match/reglas.h"
#include "game/match/secuenciador.h"
#include "platform/types.h"

namespace game {

class cartaObjetivo;
class descargarMazo;

// The bonus roulette at the end of every turn: takes one card of the side that
// attacked, spins the wheel to a stop, applies the sector under the pointer to
// that card or to the score, and moves the match on to the next turn.
class ruletaJuego : public baseRuletaJuego {
 private:
  // The match screen's fixed objects, taken once: the match when made (a
  // roulette belongs to one), the slots in the link hook.
  descargarMazo& mazo_;
  std::array<cartaObjetivo*, 5> huecos_{};  // by number, 1..4

 public:
  explicit ruletaJuego(Juego& j);
  void onLinked() override;
  void onCreate() override;
  void onStep() override;
  void onAlarm(int n) override;
  void onDraw() override;

  // Where the wheel turns: the middle of the board, which the slots leave free
  // while it spins. The target card stands kDistanciaCarta to its left.
  static constexpr float kCentroX = 620, kCentroY = 330;
  static constexpr float kDistanciaCarta = 310;
  static constexpr int kEsperaResultado = 60;
  static constexpr int kEsperaFin = 90;
  static constexpr int kUltimoTurno = game::kUltimoTurno;
  // How long the outcome stays written on the target card, in frames.
  static constexpr int kTiempoAviso = 60;

  // The match's roulette (Partido::ruleta) seen through this object.
  bool& hayObjetivo;
  int& objetivo;     // the player card's indice (odd turns)
  int& indiceRival;  // the opponent card (even turns)
  bool& delJugador;  // odd turn: the player attacked
  bool resultadoAplicado = false;
  int avisoRestante = 0;  // frames the outcome's words still show
  int avisoResultado = -1;

  // Outcome codes, which are also the sectors' frames.
  enum Resultado { kEliminar = 0, kSubir = 1, kGol = 2, kBajar = 3 };

 private:
  void elegirObjetivo();
  void girar();
  void aplicarResultado();
  void terminar();
  void dibujarAviso();
};

// The outcome in words, as the target card shows it once the wheel has stopped.
std::string_view textoResultado(int resultado);

// One sector of the wheel; its frame is its outcome code. It turns with the
// wheel, counterclockwise, by the wheel's speed.
class piezaRuleta : public Objeto {
 public:
  piezaRuleta(Juego& j, int codigo);
  void onCreate() override;
  void onStep() override;
  void onDraw() override;

  int codigo() const { return codigo_; }
  void girar(double grados);
  // Whether the point lies on this sector as the wheel stands now.
  bool contiene(float px, float py) const;

  // The art's wedges, in degrees counterclockwise from pointing right with the
  // wheel unturned: eliminate 0-60, boost 60-180, goal 180-240, halve 240-360.
  // A point on a border belongs to the sector whose range starts there.
  static constexpr double kDesde[4] = {0, 60, 180, 240};
  static constexpr double kHasta[4] = {60, 180, 240, 360};
  static constexpr float kRadio = 140;
  // The sector's sign stands this far from the centre, in the middle of its
  // wedge, and is drawn upright however the wheel has turned.
  static constexpr float kRadioSigno = 85;

 private:
  int codigo_;
};

// The pointer, left of the wheel and pointing at its centre. Every frame in
// which its tip lies on a sector it records that sector's outcome code.
class flechaRuleta : public Objeto {
 public:
  explicit flechaRuleta(Juego& j);
  void onCreate() override;
  void onStep() override;

  static constexpr float kDistancia = 130;  // from the wheel's centre
  // The tip: the right end of the 64 px wide picture.
  float puntaX() const { return x + kMedioAncho; }
  static constexpr float kMedioAncho = 32;
};

// The wheel's top layer: rim and hub over the sectors.
class ruletaSup : public Objeto {
 public:
  explicit ruletaSup(Juego& j);
  void onCreate() override;
  void onStep() override;
};

// The sector whose range holds the angle (degrees, any value), measured on the
// unturned wheel.
int sectorEnAngulo(double grados);

}  // namespace game
