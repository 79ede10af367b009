/*
 * Works out what a match earned, saves and uploads it at once, and then plays the result out on
 * screen. onCreate must run calcular before subirResultado, because the upload is built from the
 * save that calcular has just written. After that onStep drives the show through fase: revelar
 * uncovers the lines one by one, then rellenar counts the gain into the bar and the panel's
 * balance. onDraw reads the same fields, so what is visible follows from fase and exper alone.
 */
#include "game/match/analisis.h"

#include <algorithm>
#include <string>

#include "game/match/finalizar_partido.h"
#include "game/match/reglas.h"
#include "game/shell/fuentes.h"
#include "game/shell/guardado.h"
#include "game/shell/panel_menu_info.h"
#include "game/shell/redondeo.h"
#include "game/shell/texto.h"
#include "platform/effects.h"

namespace game {

namespace {
constexpr platform::Color kGris{128, 128, 128};
constexpr platform::Color kAmarilloChispa{255, 255, 0};
constexpr platform::Color kCian{0, 255, 255};

void imagen(platform::Canvas& c, std::string_view sprite, int frame, float x, float y,
            float parte = 1) {
  platform::SpriteDraw d;
  d.sprite = sprite;
  d.frame = frame;
  d.x = x;
  d.y = y;
  d.partWidth = parte;
  c.drawSprite(d);
}

// Blends from a at t = 0 to b at t = 1. The bytes are promoted to int, so b - a may be negative
// without wrapping: 255 towards 128 at t = 0.5 gives 191.5 before rounding.
std::uint8_t mezcla(std::uint8_t a, std::uint8_t b, double t) {
  return static_cast<std::uint8_t>(redondear(a + (b - a) * t));
}

// The 20 in the label is plain text while the product uses kPorJugada, so a change of rate must
// touch both.
std::string jugadas(int n) {
  return "Jugadas (" + std::to_string(n) + ") x 20 = " + std::to_string(kPorJugada * n);
}
}  // namespace

mostrarAnalisis::mostrarAnalisis(Juego& j) : Objeto(j) {}

// rellenar uses this pointer without a check, so it has to be set before the fill begins.
void mostrarAnalisis::onLinked() { panel_ = &j.fijo<panelMenuInfo>(); }

void mostrarAnalisis::onCreate() {
  depth = 20;
  fase = 0;
  contador = 0;
  calcular();
  subirResultado();
}

void mostrarAnalisis::calcular() {
  Guardado s(j.s.ini);
  exper = redondear64(s.numero(claves::config::exp, 0));
  dinero = redondear64(s.numero(claves::config::dinero, 100000));
  nivel = redondear(s.numero(claves::config::nivel, 1));
  ataque = redondear(s.numero(claves::part::ataque, 3));
  defensa = redondear(s.numero(claves::part::defensa, 2));
  gf = redondear(s.numero(claves::part::gf, 5));
  gc = redondear(s.numero(claves::part::gc, 2));

  const Recompensa r = recompensa(ataque, defensa, gf, gc, exper, dinero, nivel);
  imbatido = r.imbatido;
  goleada = r.goleada;
  resul = r.resul;
  prima = r.prima;
  valoracion = r.valoracion;
  maxExper = r.maxExper;
  totalExper = r.totalExper;
  trace(std::to_string(r.experNueva));
  // The new totals go to the save only. The fields exper, dinero and nivel keep the values from
  // before the reward, because the bar starts there.
  s.escribir(claves::config::exp, static_cast<double>(r.experNueva));
  s.escribir(claves::config::dinero, static_cast<double>(r.dineroNuevo));
  s.escribir(claves::config::nivel, r.nivelNuevo);
  s.escribir(claves::part::resul, r.resul);
  s.escribir(claves::part::aumento, r.aumento);
}

void mostrarAnalisis::subirResultado() {
  // The reward reaches the server now, not only when the player leaves: a game
  // closed on this screen would lose it. The result screen sends the very same
  // values again, and the server takes that as a copy.
  enviarSinEspera(j, fila("finalizarPartido").nombre, consultaFinalizarPartido(j.s.ini));
}

void mostrarAnalisis::onStep() {
  revelar();
  if (fase >= kUltimaFase) rellenar();
}

// A phase lasts kFramesFase steps: the first line appears on step 20 and phase 6 is reached on
// step 120. The fill starts in that same step, since onStep tests fase after this returns.
void mostrarAnalisis::revelar() {
  if (fase >= kUltimaFase) return;
  if (++contador < kFramesFase) return;
  contador = 0;
  ++fase;
  audio().play("sonidoBien");
  switch (fase) {
    case 1:
      chispas(5, x + kColumnaDefensa, y + kAlturaLinea1, kGris, true);
      break;
    case 2:
      chispas(5, x + kColumnaDefensa, y + kAlturaLinea2, kGris, true);
      break;
    case 3:
      chispas(5, x + kColumnaAtaque, y + kAlturaLinea1, kGris, true);
      break;
    case 4:
      chispas(5, x + kColumnaAtaque, y + kAlturaLinea2, kGris, true);
      break;
    case 5:
      chispas(6, x + kColumnaResultado, y + kAlturaTrofeo, kAmarilloChispa, false);
      break;
    // Phase 6 uncovers no line; it only gives the trophy its 20 steps before the fill.
    default:
      break;
  }
}

// Each step moves 10 points out of totalExper, so a gain of 240 takes 24 steps. A gain of zero or
// less never starts the fill.
void mostrarAnalisis::rellenar() {
  if (totalExper <= 0) return;
  exper = sumar64(exper, kPasoRelleno);
  totalExper -= kPasoRelleno;
  panel_->dinero = sumar64(panel_->dinero, kPasoRelleno);
  audio().play("sonidoBien");
  // exper has already grown here, so the spark lands on the bar's new edge.
  chispas(1, bordeRelleno(), y, kCian, false);
}

// Sparks around a point, each in a colour between white and `hasta`; lines
// get medium and large ones, the trophy and the bar any size.
void mostrarAnalisis::chispas(int cuantas, float cx, float cy, platform::Color hasta,
                              bool grandes) {
  for (int i = 0; i < cuantas; ++i) {
    // One t serves all three channels, which keeps the colour on the line from white to hasta;
    // separate values would give stray tints.
    const double t = azar().real(0, 1);
    const platform::Color c{mezcla(255, hasta.r, t), mezcla(255, hasta.g, t),
                            mezcla(255, hasta.b, t)};
    const platform::EffectSize tam =
        grandes ? azar().choose({platform::EffectSize::Medium, platform::EffectSize::Large})
                : azar().choose({platform::EffectSize::Small, platform::EffectSize::Medium,
                                 platform::EffectSize::Large});
    const float px = cx + static_cast<float>(azar().real(-90, 90));
    const float py = cy + static_cast<float>(azar().real(-15, 15));
    j.s.effects.create(platform::EffectKind::Spark, px, py, tam, c);
  }
}

// A maximum of zero or less counts as a full bar and avoids the division. Otherwise 150 of 600
// gives 0.25, and experience past the maximum stays at 1.
double mostrarAnalisis::fraccion() const {
  if (maxExper <= 0) return 1;
  return std::clamp(static_cast<double>(exper) / maxExper, 0.0, 1.0);
}

// x is the bar's centre, so a fraction of 0.25 puts the edge at x - 300 + 150, that is x - 150.
float mostrarAnalisis::bordeRelleno() const {
  return x - kAnchoBarra / 2 + kAnchoBarra * static_cast<float>(fraccion());
}

void mostrarAnalisis::onDraw() {
  platform::Canvas& c = canvas();
  imagen(c, "Spr_panelAnalisis", 0, x, y + kAlturaPanel);

  imagen(c, "Spr_barraExpAnalisis", 0, x, y);
  // The filled image goes over the empty one, cut to the fraction reached.
  imagen(c, "Spr_barraExpAnalisis", 1, x, y, static_cast<float>(fraccion()));
  centrarTexto(c);
  const float izq = x - kAnchoBarra / 2, der = x + kAnchoBarra / 2;
  imagen(c, "Spr_estrellaSimple", 0, izq, y);
  imagen(c, "Spr_estrellaSimple", 0, der, y);
  textoColor(c, izq, y, 2, std::to_string(nivel), platform::kBlack, platform::kWhite, kFont2);
  textoColor(c, der, y, 2, std::to_string(nivel + 1), platform::kBlack, platform::kWhite, kFont2);

  const float yt = y + kAlturaTitulos;
  textoColor(c, x + kColumnaDefensa, yt, 2, "DEFENSA", platform::kBlack, platform::kWhite, kFont4);
  textoColor(c, x + kColumnaAtaque, yt, 2, "ATAQUE", platform::kBlack, platform::kWhite, kFont4);
  textoColor(c, x + kColumnaResultado, yt, 2, "RESULTADO", platform::kBlack, platform::kWhite,
             kFont4);

  auto linea = [&](int desde, float cx, float cy, const std::string& t) {
    if (fase >= desde) textoColor(c, cx, cy, 2, t, platform::kWhite, platform::kBlack, kFont2);
  };
  linea(1, x + kColumnaDefensa, y + kAlturaLinea1, jugadas(defensa));
  linea(2, x + kColumnaDefensa, y + kAlturaLinea2,
        "Imbatido  x 250 = " + std::to_string(kPorExtra * imbatido));
  linea(3, x + kColumnaAtaque, y + kAlturaLinea1, jugadas(ataque));
  linea(4, x + kColumnaAtaque, y + kAlturaLinea2,
        "+4 Goles  x 250 = " + std::to_string(kPorExtra * goleada));
  if (fase >= 5) {
    // resul and valoracion serve directly as image numbers, so the order of the art must match
    // their values.
    imagen(c, "Spr_trofeoAnalisis", resul, x + kColumnaResultado, y + kAlturaTrofeo);
    imagen(c, "Spr_valoracionEstrellas", valoracion, x + kColumnaResultado, y + kAlturaEstrellas);
  }
}

}  // namespace game
