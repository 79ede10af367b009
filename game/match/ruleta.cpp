/*
 * Runs one bonus spin and hands the match on to its next turn. onCreate sets the speed and a
 * random angle and makes the wheel's parts; onStep then turns the sectors, a little less each
 * frame, until the wheel stops. Two waits on alarm 0 follow: the first applies the outcome code
 * the pointer has left in g().estadoRuleta, the second puts the slots back and advances the match.
 */
#include "game/match/ruleta.h"

#include <algorithm>
#include <vector>

#include "game/match/animaciones.h"
#include "game/match/carta_jugador.h"
#include "game/match/carta_objetivo.h"
#include "game/match/descargar_mazo.h"
#include "game/match/disposicion.h"
#include "game/match/tablero.h"
#include "game/shell/cara_carta.h"
#include "game/shell/fuentes.h"
#include "game/shell/guardado.h"
#include "game/shell/redondeo.h"
#include "game/shell/texto.h"

namespace game {

namespace {
// Starting speed in degrees a frame and the ring's animation pace, by the
// speed control's factor: a faster match spins a shorter wheel.
struct Ritmo {
  int velocidad;
  float animacion;
};
// The speed drops by 1 a frame, so the starting value is also the number of turning frames. Factor
// 1 turns for 150 frames and 150 + 149 + ... + 1 = 11325 degrees, factor 4 for 75 frames and 2850
// degrees. Any factor but 2 and 4 gets the longest spin.
Ritmo ritmo(int factor) {
  if (factor == 4) return {75, 0.4f};
  if (factor == 2) return {100, 0.2f};
  return {150, 0.1f};
}

// The ticks come further apart as the wheel slows.
bool suenaTic(int v) {
  // From a start of 150 the ticks fall at 148, 144 and so on down to 104, then at 96 down to 56,
  // then at 48, 36, 24, 12 and 0, so the stop itself ticks too.
  if (v > 100) return v % 4 == 0;
  if (v > 50) return v % 8 == 0;
  return v % 12 == 0;
}

void centroTablero(Juego& j) {
  j.crear<celebracionGol>(platform::kScreenWidth / 2.0f, platform::kScreenHeight / 2.0f);
}
}  // namespace

// mazo_ has to be bound before the four references that reach into mazo_.ruleta; its earlier place
// in the class sees to that.
ruletaJuego::ruletaJuego(Juego& j)
    : baseRuletaJuego(j),
      mazo_(j.fijo<descargarMazo>()),
      hayObjetivo(mazo_.ruleta.hayObjetivo),
      objetivo(mazo_.ruleta.objetivo),
      indiceRival(mazo_.ruleta.indiceRival),
      delJugador(mazo_.ruleta.delJugador) {}

// The slot pointers are null until this hook runs, and onCreate already dereferences slots 1 to 4,
// so the hook has to come first.
void ruletaJuego::onLinked() { huecos_ = huecosFijos(j); }

void ruletaJuego::onCreate() {
  sprite = "Spr_ruletaJuego";
  depth = 30;
  const Ritmo r = ritmo(mazo_.factor);
  imageSpeed = r.animacion;
  g().velocidadRuleta = r.velocidad;
  g().anguloRuleta = azar().real(0, 360);
  // -1 is no sector, so an earlier spin's outcome cannot be taken for this one's.
  g().estadoRuleta = -1;

  // The four sectors share one centre and one angle; equal angles are what keep the wheel whole.
  for (int codigo = 0; codigo < 4; ++codigo) {
    auto* p = j.crear<piezaRuleta>(x, y, codigo);
    p->angle = static_cast<float>(g().anguloRuleta);
  }
  j.crear<ruletaSup>(x, y);
  j.crear<flechaRuleta>(x - flechaRuleta::kDistancia, y);

  // terminar brings the slots back from xOrigen and yOrigen.
  for (int n = 1; n <= 4; ++n) huecos_[static_cast<std::size_t>(n)]->x = disposicion::kFueraX;

  elegirObjetivo();
}

void ruletaJuego::elegirObjetivo() {
  elegirObjetivoRuleta(
      mazo_, [this](int n) { return redondear(azar().real(0, n)); },
      [this] { return redondear(azar().real(1, 11)); });
}

// The empty text for any other code, -1 included, keeps aplicarResultado from starting a notice,
// so dibujarAviso indexes its colours with 0 to 3 only.
std::string_view textoResultado(int resultado) {
  switch (resultado) {
    case ruletaJuego::kEliminar:
      return "¡EXPULSADO!";
    case ruletaJuego::kSubir:
      return "x2";
    case ruletaJuego::kGol:
      return "¡GOL!";
    case ruletaJuego::kBajar:
      return "MITAD";
    default:
      return {};
  }
}

void ruletaJuego::onStep() {
  if (avisoRestante > 0) --avisoRestante;
  double& v = g().velocidadRuleta;
  if (v > 0) {
    girar();
  } else if (v == 0) {
    // -1 matches neither branch, so the timer is armed just once. The exact test for 0 works
    // because the speed starts whole and falls by 1.
    v = -1;
    alarm[0] = kEsperaResultado;
  }
}

void ruletaJuego::girar() {
  double& v = g().velocidadRuleta;
  for (piezaRuleta* p : j.eng.all<piezaRuleta>()) p->girar(v);
  v -= 1;
  if (suenaTic(static_cast<int>(v))) audio().play("sonidoCuracion");
}

// One timer serves both waits: the outcome, then the end.
void ruletaJuego::onAlarm(int n) {
  if (n != 0) return;
  if (!resultadoAplicado) {
    resultadoAplicado = true;
    aplicarResultado();
    alarm[0] = kEsperaFin;
  } else {
    terminar();
  }
}

void ruletaJuego::aplicarResultado() {
  const float cx = x - kDistanciaCarta;
  j.crear<animacionInvocar>(cx, y);
  const int estado = g().estadoRuleta;
  if (hayObjetivo && !textoResultado(estado).empty()) {
    avisoResultado = estado;
    avisoRestante = kTiempoAviso;
  }
  // Asked before aplicarRuleta, which may change the very card the question is about.
  const bool enJuego = objetivoEnJuego(mazo_);
  aplicarRuleta(mazo_, estado);
  // A goal is celebrated whether or not the target card is still in play.
  if (estado == kGol) {
    centroTablero(j);
    return;
  }
  if (!enJuego) return;
  switch (estado) {
    case kEliminar:
      j.crear<animacionEliminar>(cx, y);
      break;
    case kSubir:
      j.crear<animacionSubir>(cx, y);
      break;
    case kBajar:
      j.crear<animacionBajar>(cx, y);
      break;
    default:
      break;
  }
}

void ruletaJuego::terminar() {
  // The rest of the method still uses the roulette's members, so destroy() must not free it on the
  // spot.
  destroy();
  for (int n = 1; n <= 4; ++n) {
    cartaObjetivo& o = *huecos_[static_cast<std::size_t>(n)];
    o.x = o.xOrigen;
    o.y = o.yOrigen;
  }
  // The ball comes with the download, not with the screen.
  if (botonPelota* b = mazo_.pelota()) b->mostrarImagen();
  descargarMazo* m = &mazo_;
  // Raised first, so that the hand shown and the end-of-match test both go by the new turn.
  ++m->turno;
  m->posMano = 1;
  m->mostrarMano(1);
  if (!partidoTerminado(m->turno)) return;

  {
    Guardado s(j.s.ini);
    s.escribir(claves::config::exp, static_cast<double>(m->exper));
    s.escribir(claves::config::dinero, static_cast<double>(m->dinero));
    s.escribir(claves::part::ataque, m->ataque);
    s.escribir(claves::part::defensa, m->defensa);
    s.escribir(claves::part::gf, m->marcador1);
    s.escribir(claves::part::gc, m->marcador2);
  }
  j.irA(r_analisis);
}

void ruletaJuego::onDraw() {
  Objeto::onDraw();
  if (!hayObjetivo) return;
  dibujarCarta(canvas(), cartaObjetivoRuleta(mazo_), x - kDistanciaCarta, y, Variante::Ruleta,
               g().tiempo);
  dibujarAviso();
}

// A dark band across the card's middle with the outcome on it, in the colour
// of its sector; it fades out over its last quarter.
void ruletaJuego::dibujarAviso() {
  if (avisoRestante <= 0) return;
  static constexpr platform::Color kColores[4] = {
      {255, 70, 60}, {90, 235, 95}, {255, 215, 64}, {100, 180, 255}};
  platform::Canvas& c = canvas();
  // The last quarter is 15 frames: with 30 left the ratio 2 is capped at 1, with 6 left it is 0.4.
  const float alfa = std::min(1.0f, static_cast<float>(avisoRestante) / (kTiempoAviso / 4.0f));
  const float cx = x - kDistanciaCarta;
  c.fillRect({cx - 130, y - 26, cx + 130, y + 26}, platform::kBlack, 0.65f * alfa);
  const float antes = c.alpha();
  c.setAlpha(alfa);
  centrarTexto(c);
  textoColor(c, cx, y, 3, textoResultado(avisoResultado), kColores[avisoResultado],
             platform::kBlack, kFont4);
  c.setAlpha(antes);
}

}  // namespace game
