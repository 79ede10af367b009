/*
 * Plays out a turn as a chain of firings of alarm 0: each one advances paso, does one step and
 * sets the alarm again, until the last step destroys the object and creates the roulette. The
 * rules change the Partido held by the mazo, while this object times them and spawns the effects.
 * onLinked has to run before the first step, because it fetches the mazo and the slots.
 */
#include "game/match/jugar_carta_cpu.h"

#include <algorithm>

#include "game/match/animaciones.h"
#include "game/match/carta_jugador.h"
#include "game/match/carta_objetivo.h"
#include "game/match/descargar_mazo.h"
#include "game/match/ruleta.h"
#include "game/match/tablero.h"
#include "game/shell/redondeo.h"

namespace game {

namespace {
constexpr float kVelocidadAnimacion = 0.2f;

}  // namespace

int elegirCartaRival(Juego& j, const descargarMazo& m, int numeroHueco) {
  // Slot 3 is filled one step before slot 4, so its indice is already known here. If it stayed
  // empty its indice is 0, which rules out no card.
  const int excluida = numeroHueco == 4 ? m.mesa[3].indice : 0;
  return elegirRival(m, excluida, [&j] { return redondear(j.s.random.real(1, 11)); });
}

jugarCartaCPU::jugarCartaCPU(Juego& j) : baseJugarCartaCPU(j) {}

void jugarCartaCPU::onLinked() {
  mazo_ = &j.fijo<descargarMazo>();
  huecos_ = huecosFijos(j);
}

void jugarCartaCPU::onCreate() {
  sprite = "Spr_jugarCartaCPU";
  imageSpeed = kVelocidadAnimacion;
  depth = 44;  // over the ball whose place it takes
  paso = 0;
  esperar();
}

// The floor of 1 keeps a velocidad of 0 from becoming an alarm delay of 0.
void jugarCartaCPU::esperar() { alarm[0] = std::max(1, g().velocidad); }

void jugarCartaCPU::onAlarm(int n) {
  if (n != 0) return;
  ++paso;
  switch (paso) {
    case 1:
      sacarCarta(3);
      break;
    case 2:
      sacarCarta(4);
      break;
    case 3:
      comparar();
      break;
    case 4:
      cansar();
      break;
    default:
      devolver();
      // Leaves before esperar, so the destroyed object sets no further alarm.
      return;
  }
  esperar();
}

void jugarCartaCPU::sacarCarta(int numeroHueco) {
  cartaObjetivo& o = *huecos_[static_cast<std::size_t>(numeroHueco)];
  j.crear<animacionInvocar>(o.x, o.y);
  const int i = elegirCartaRival(j, *mazo_, numeroHueco);
  Hueco& h = mazo_->mesa[static_cast<std::size_t>(numeroHueco)];
  if (i == 0)
    vaciar(h);
  else
    tomarRival(*mazo_, numeroHueco, i);
}

void jugarCartaCPU::comparar() {
  enHuecos(1, 4, [&](cartaObjetivo& o) { j.crear<animacionInvocar>(o.x, o.y); });
  const Jugada jugada = jugarMesa(*mazo_);
  if (jugada.golJugador || jugada.golRival)
    j.crear<celebracionGol>(platform::kScreenWidth / 2.0f, platform::kScreenHeight / 2.0f);
}

void jugarCartaCPU::cansar() {
  enHuecos(1, 4, [&](cartaObjetivo& o) { j.crear<animacionBajar>(o.x, o.y); });
  cansarMesa(*mazo_);
}

void jugarCartaCPU::devolver() {
  devolverMesa(*mazo_);
  destroy();
  j.crear<ruletaJuego>(ruletaJuego::kCentroX, ruletaJuego::kCentroY);
}

void crearJugarCartaCPU(Juego& j, float x, float y) { j.crear<jugarCartaCPU>(x, y); }

}  // namespace game
