#pragma once
#include <array>

#include "game/match/secuenciador.h"

namespace game {

class cartaObjetivo;
class descargarMazo;

// The turn sequencer: plays the computer's two cards, compares the sums, tires
// the four cards on the table and hands them back, one step every `velocidad`
// frames, then hands over to the roulette.
class jugarCartaCPU : public baseJugarCartaCPU {
 public:
  explicit jugarCartaCPU(Juego& j);
  void onLinked() override;
  void onCreate() override;
  void onAlarm(int n) override;

  int paso = 0;  // steps done so far, 0..5

  static constexpr int kPasos = 5;

 private:
  // The match screen's fixed objects, taken once.
  descargarMazo* mazo_ = nullptr;
  std::array<cartaObjetivo*, 5> huecos_{};  // by number, 1..4

  template <class F>
  void enHuecos(int desde, int hasta, F f) {
    for (int n = desde; n <= hasta; ++n) f(*huecos_[static_cast<std::size_t>(n)]);
  }
  void esperar();  // sets the next delay from the speed control as it stands now
  void sacarCarta(int numeroHueco);
  void comparar();
  void cansar();
  void devolver();
};

// Picks an opponent card for the computer's slot `numeroHueco` (3 or 4) with
// the game's random source (see elegirRival); for the second slot the first
// slot's card is out. 0 when no card fits: the slot stays empty, level 0.
int elegirCartaRival(Juego& j, const descargarMazo& m, int numeroHueco);

// What the ball calls to start a turn.
void crearJugarCartaCPU(Juego& j, float x, float y);

}  // namespace game
