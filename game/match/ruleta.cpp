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
#include "game/shell/guardado.h"
#include "game/shell/redondeo.h"
#include "game/shell/texto.h"
#include "platform/fonts.h"

namespace game {

namespace {
// Starting speed in degrees a frame and the ring's animation pace, by the
// speed control's factor: a faster match spins a shorter wheel.
struct Ritmo {
  int velocidad;
  float animacion;
};
Ritmo ritmo(int factor) {
  if (factor == 4) return {75, 0.4f};
  if (factor == 2) return {100, 0.2f};
  return {150, 0.1f};
}

// The ticks come further apart as the wheel slows.
bool suenaTic(int v) {
  if (v > 100) return v % 4 == 0;
  if (v > 50) return v % 8 == 0;
  return v % 12 == 0;
}

cartaJugador* cartaConIndice(Juego& j, int indice) {
  for (cartaJugador* c : j.eng.all<cartaJugador>())
    if (indice != 0 && c->indice == indice && c->destruir == 0) return c;
  return nullptr;
}

void centroTablero(Juego& j) {
  j.crear<celebracionGol>(platform::kScreenWidth / 2.0f, platform::kScreenHeight / 2.0f);
}
}  // namespace

ruletaJuego::ruletaJuego(Juego& j) : baseRuletaJuego(j) {}

void ruletaJuego::onLinked() {
  mazo_ = &j.fijo<descargarMazo>();
  marcador_ = &j.fijo<panelMarcadorPartido>();
  crono_ = &j.fijo<cronoCartas>();
  lista_ = &j.fijo<botonListarPorteros>();
  huecos_ = huecosFijos(j);
}

void ruletaJuego::onCreate() {
  sprite = "Spr_ruletaJuego";
  depth = 30;
  const Ritmo r = ritmo(crono_->numero);
  imageSpeed = r.animacion;
  g().velocidadRuleta = r.velocidad;
  g().anguloRuleta = azar().real(0, 360);
  g().estadoRuleta = -1;

  for (int codigo = 0; codigo < 4; ++codigo) {
    auto* p = j.crear<piezaRuleta>(x, y, codigo);
    p->angle = static_cast<float>(g().anguloRuleta);
  }
  j.crear<ruletaSup>(x, y);
  j.crear<flechaRuleta>(x - flechaRuleta::kDistancia, y);

  for (int n = 1; n <= 4; ++n) huecos_[static_cast<std::size_t>(n)]->x = disposicion::kFueraX;

  elegirObjetivo();
}

void ruletaJuego::elegirObjetivo() {
  const descargarMazo* m = mazo_;
  delJugador = atacaJugador(m->turno);
  if (delJugador) {
    std::vector<cartaJugador*> quedan;
    for (cartaJugador* c : j.eng.all<cartaJugador>())
      if (c->destruir == 0) quedan.push_back(c);
    if (quedan.empty()) return;
    std::sort(quedan.begin(), quedan.end(),
              [](const cartaJugador* a, const cartaJugador* b) { return a->indice < b->indice; });
    const int n = static_cast<int>(quedan.size());
    int r = n;
    while (r == n) r = redondear(azar().real(0, n));
    const cartaJugador& c = *quedan[static_cast<std::size_t>(r)];
    carta = c.carta();
    objetivo = c.indice;
  } else {
    const int i = objetivoRival(*m, [this] { return redondear(azar().real(1, 11)); });
    if (i == 0) return;
    // Shown in the shirt of the computer's slots.
    carta = cartaRival(*m, i);
    carta.vestir(huecos_[3]->camiseta());
    formaMax2 = m->formaMax2[i];
    nivelMax2 = m->nivelMax2[i];
    indiceRival = i;
  }
  hayObjetivo = true;
}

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
  descargarMazo* m = mazo_;
  const int estado = g().estadoRuleta;
  if (hayObjetivo && !textoResultado(estado).empty()) {
    avisoResultado = estado;
    avisoRestante = kTiempoAviso;
  }
  if (estado == kGol) {
    // The side that attacked this turn scores.
    ++(delJugador ? marcador_->marcador1 : marcador_->marcador2);
    centroTablero(j);
    return;
  }
  if (estado < 0 || estado > 3 || !hayObjetivo) return;

  cartaJugador* c = delJugador ? cartaConIndice(j, objetivo) : nullptr;
  if (delJugador && !c) return;
  int& nivelCarta = delJugador ? c->nivel : m->nivel2[indiceRival];
  int& formaCarta = delJugador ? c->forma : m->forma2[indiceRival];
  Estado e;
  switch (estado) {
    case kEliminar:
      if (delJugador)
        c->destruir = 1;
      else
        m->expulsado2[indiceRival] = 1;
      j.crear<animacionEliminar>(cx, y);
      return;
    case kSubir:
      e = subir(delJugador ? Estado{c->nivelMax, c->formaMax} : Estado{nivelMax2, formaMax2});
      j.crear<animacionSubir>(cx, y);
      break;
    default:
      e = bajar({nivelCarta, formaCarta});
      j.crear<animacionBajar>(cx, y);
      break;
  }
  carta.nivel = nivelCarta = e.nivel;
  carta.forma = formaCarta = e.forma;
}

void ruletaJuego::terminar() {
  destroy();
  for (int n = 1; n <= 4; ++n) {
    cartaObjetivo& o = *huecos_[static_cast<std::size_t>(n)];
    o.x = o.xOrigen;
    o.y = o.yOrigen;
  }
  // The ball comes with the download, not with the screen: it may be looked for.
  if (botonPelota* b = j.buscar<botonPelota>()) b->mostrarImagen();
  descargarMazo* m = mazo_;
  ++m->turno;
  lista_->pos = 1;
  cambiarCartasPos(j, 1);
  if (!partidoTerminado(m->turno)) return;

  {
    Guardado s(j.s.ini);
    s.escribir(claves::config::exp, static_cast<double>(m->exper));
    s.escribir(claves::config::dinero, static_cast<double>(m->dinero));
    s.escribir(claves::part::ataque, m->ataque);
    s.escribir(claves::part::defensa, m->defensa);
    s.escribir(claves::part::gf, marcador_->marcador1);
    s.escribir(claves::part::gc, marcador_->marcador2);
  }
  j.irA(r_analisis);
}

void ruletaJuego::onDraw() {
  Objeto::onDraw();
  if (!hayObjetivo) return;
  dibujarCarta(canvas(), carta, x - kDistanciaCarta, y, Variante::Ruleta, g().tiempo);
  dibujarAviso();
}

// A dark band across the card's middle with the outcome on it, in the colour
// of its sector; it fades out over its last quarter.
void ruletaJuego::dibujarAviso() {
  if (avisoRestante <= 0) return;
  static constexpr platform::Color kColores[4] = {
      {255, 70, 60}, {90, 235, 95}, {255, 215, 64}, {100, 180, 255}};
  platform::Canvas& c = canvas();
  const float alfa = std::min(1.0f, static_cast<float>(avisoRestante) / (kTiempoAviso / 4.0f));
  const float cx = x - kDistanciaCarta;
  c.fillRect({cx - 130, y - 26, cx + 130, y + 26}, platform::kBlack, 0.65f * alfa);
  const float antes = c.alpha();
  c.setAlpha(alfa);
  centrarTexto(c);
  textoColor(c, cx, y, 3, textoResultado(avisoResultado), kColores[avisoResultado], platform::kBlack,
             platform::kFont4);
  c.setAlpha(antes);
}

}  // namespace game
