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
  int excluida = 0;
  if (numeroHueco == 4)
    if (const cartaObjetivo* primero = buscarCartaObjetivo(j, 3)) excluida = primero->indice;
  return elegirRival(m, excluida, [&j] { return redondear(j.s.random.real(1, 11)); });
}

jugarCartaCPU::jugarCartaCPU(Juego& j) : baseJugarCartaCPU(j) {}

void jugarCartaCPU::onLinked() {
  mazo_ = &j.fijo<descargarMazo>();
  marcador_ = &j.fijo<panelMarcadorPartido>();
  huecos_ = huecosFijos(j);
}

int jugarCartaCPU::suma(int primero) {
  int s = 0;
  enHuecos(primero, primero + 1, [&](cartaObjetivo& o) { s += o.nivel; });
  return s;
}

void jugarCartaCPU::onCreate() {
  sprite = "Spr_jugarCartaCPU";
  imageSpeed = kVelocidadAnimacion;
  depth = 44;  // over the ball whose place it takes
  paso = 0;
  esperar();
}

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
      return;
  }
  esperar();
}

void jugarCartaCPU::sacarCarta(int numeroHueco) {
  cartaObjetivo& o = *huecos_[static_cast<std::size_t>(numeroHueco)];
  j.crear<animacionInvocar>(o.x, o.y);
  const int excluida = numeroHueco == 4 ? huecos_[3]->indice : 0;
  const int i = elegirRival(*mazo_, excluida, [this] { return redondear(azar().real(1, 11)); });
  if (i == 0)
    o.vaciar();
  else
    o.tomarRival(i);
}

void jugarCartaCPU::comparar() {
  enHuecos(1, 4, [&](cartaObjetivo& o) { j.crear<animacionInvocar>(o.x, o.y); });
  const Jugada jugada = decidirGol(mazo_->turno, suma(1), suma(3));
  anotar(*mazo_, jugada);
  if (jugada.golJugador) ++marcador_->marcador1;
  if (jugada.golRival) ++marcador_->marcador2;
  if (jugada.golJugador || jugada.golRival)
    j.crear<celebracionGol>(platform::kScreenWidth / 2.0f, platform::kScreenHeight / 2.0f);
}

void jugarCartaCPU::cansar() {
  enHuecos(1, 4, [&](cartaObjetivo& o) {
    j.crear<animacionBajar>(o.x, o.y);
    // An empty slot has no card to tire; scaling its level 0 would make it 1.
    if (o.ocupado != 1) return;
    const Estado e = game::cansar({o.nivel, o.forma});
    o.nivel = e.nivel;
    o.forma = e.forma;
  });
}

void jugarCartaCPU::devolver() {
  enHuecos(1, 2, [&](cartaObjetivo& o) {
    for (cartaJugador* c : j.eng.all<cartaJugador>()) {
      if (o.indice == 0 || c->indice != o.indice) continue;
      c->forma = o.forma;
      c->nivel = o.nivel;
      c->estado = 0;
    }
    o.vaciar();
  });
  enHuecos(3, 4, [&](cartaObjetivo& o) {
    if (o.indice >= 1 && o.indice <= 11) {
      mazo_->forma2[o.indice] = o.forma;
      mazo_->nivel2[o.indice] = o.nivel;
    }
    o.vaciar();
  });
  destroy();
  j.crear<ruletaJuego>(ruletaJuego::kCentroX, ruletaJuego::kCentroY);
}

void crearJugarCartaCPU(Juego& j, float x, float y) { j.crear<jugarCartaCPU>(x, y); }

}  // namespace game
