/*
 * Drives and draws the fixed pieces of the match screen: score and weather, speed, hand switch,
 * ball, sums and pitch. They keep references into the one match object instead of copies, so a
 * change made by any of them, or by the roulette, shows in the next frame. A turn starts at the
 * ball: its press passes the checks on table, sequencer and roulette, and accion then calls the
 * match's crearSecuenciador hook. While a roulette exists, the ball and the stars draw nothing.
 */
#include "game/match/tablero.h"

#include <cmath>
#include <numbers>

#include "game/match/carta_jugador.h"
#include "game/match/carta_objetivo.h"
#include "game/match/descargar_mazo.h"
#include "game/match/disposicion.h"
#include "game/match/secuenciador.h"
#include "game/shell/fuentes.h"
#include "game/shell/paleta.h"
#include "game/shell/redondeo.h"
#include "game/shell/texto.h"
#include "platform/effects.h"

namespace game {

namespace {
constexpr platform::Color kGris{128, 128, 128};
constexpr platform::Color kVerdeListo{0, 255, 0};

void imagen(platform::Canvas& c, std::string_view sprite, int frame, float x, float y) {
  platform::SpriteDraw d;
  d.sprite = sprite;
  d.frame = frame;
  d.x = x;
  d.y = y;
  c.drawSprite(d);
}
}  // namespace

// --- scoreboard ---------------------------------------------------------------

panelMarcadorPartido::panelMarcadorPartido(Juego& j, Partido& p)
    : Objeto(j), partido_(p), marcador1(p.marcador1), marcador2(p.marcador2) {}

void panelMarcadorPartido::onCreate() {
  sprite = "Spr_panelMarcador";
  depth = 40;
  // marcador1 and marcador2 refer to the match's own fields, so creating the panel resets the
  // match's score.
  marcador1 = 0;
  marcador2 = 0;
}

// Runs every frame, so the weather is fed for as long as the panel lives. Rain and snow start at
// the middle of the top edge, a cloud at a random point and size; any other value of tiempo makes
// no effect.
void panelMarcadorPartido::onStep() {
  platform::Effects& fx = j.s.effects;
  switch (g().tiempo) {
    case 1:
      fx.create(platform::EffectKind::Rain, platform::kScreenWidth / 2.0f, 0,
                platform::EffectSize::Medium, kGris);
      break;
    case 2: {
      const float cx = static_cast<float>(azar().real(0, platform::kScreenWidth));
      const float cy = static_cast<float>(azar().real(0, platform::kScreenHeight));
      const auto tam = azar().choose(
          {platform::EffectSize::Small, platform::EffectSize::Medium, platform::EffectSize::Large});
      fx.create(platform::EffectKind::Cloud, cx, cy, tam, kGris, true);
      break;
    }
    case 3:
      fx.create(platform::EffectKind::Snow, platform::kScreenWidth / 2.0f, 0,
                platform::EffectSize::Medium, kGris);
      break;
    default:
      break;
  }
}

void panelMarcadorPartido::onDraw() {
  platform::Canvas& c = canvas();
  Objeto::onDraw();
  // The panel's art keeps a square at its left for the weather and the rest for
  // the turn kind over the score, with the turn pips along the bottom.
  imagen(c, "Spr_tiempoClima", g().tiempo, x - 162, y - 2);
  const int turno = partido_.turno;
  centrarTexto(c);
  const float cx = x + 45;
  textoColor(c, cx, y - 23, 0, atacaJugador(turno) ? "ATACAS" : "DEFIENDES", kAmarillo,
             platform::kBlack, kFuenteAmistoso50);
  textoColor(c, cx, y + 13, 0, std::to_string(marcador1) + " - " + std::to_string(marcador2),
             kAmarillo, platform::kBlack, kFuenteAmistoso50);
  imagen(c, "Spr_marcadorTurno", turno, cx, y + 47);
}

// --- speed control ------------------------------------------------------------

cronoCartas::cronoCartas(Juego& j, Partido& p) : Objeto(j), numero(p.factor) {}

void cronoCartas::onCreate() {
  sprite = "Spr_cronoCartas";
  depth = 40;
  // numero is the match's factor, so a new speed control puts the match back to normal speed.
  numero = 1;
  g().velocidad = retardo(numero);
}

void cronoCartas::onPress() {
  audio().play("sonidoBien");
  // Factor and delay have to change together: the roulette picks its starting speed from the
  // factor, while the delay is kept apart in g().velocidad.
  numero = siguienteFactor(numero);
  g().velocidad = retardo(numero);
}

void cronoCartas::onDraw() {
  Objeto::onDraw();
  centrarTexto(canvas());
  textoColor(canvas(), x, y + 52, 2, "Acelerar x " + std::to_string(numero), platform::kBlack,
             kNaranja, kFont5);
}

// --- list button --------------------------------------------------------------

botonListarPorteros::botonListarPorteros(Juego& j, descargarMazo& m)
    : BotonPush(j, "Spr_botonListar", "sonidoBien"), mazo_(m), pos(m.posMano) {
  depth = 40;
}

bool botonListarPorteros::condicion() const { return mazo_.cargado(); }

void botonListarPorteros::accion() {
  // pos is the match's posMano, so the step is stored in the match before the hand is shown. From
  // 3 it goes to 4, from 4 back to 1.
  pos = pos >= 4 ? 1 : pos + 1;
  trace("ejecutando codigo de pos: " + std::to_string(pos));
  mazo_.mostrarMano(pos);
}

// True only if at least one playable card is waiting and none of the playable ones is on show. A
// hand with nothing to play gives false, as there is nothing to switch to.
bool botonListarPorteros::llamaLaAtencion() const {
  const descargarMazo& m = mazo_;
  if (!m.cargado() || existeSecuenciador(j) || existeRuleta(j)) return false;
  if (m.mesa[1].nivel > 0 && m.mesa[2].nivel > 0) return false;  // the table is set
  bool esperan = false;
  for (const cartaJugador* c : j.eng.all<cartaJugador>()) {
    if (c->estado != 0 || c->destruir != 0 || !m.puedeJugar(c->pos)) continue;
    // The comparison is exact, so a hidden card has to stand at kFueraX itself; any other x counts
    // as shown.
    if (c->x != disposicion::kFueraX) return false;  // the hand shows a card to play
    esperan = true;
  }
  return esperan;
}

// 0 means no pulse, and falling back to it makes the next run begin at the start of the wave.
void botonListarPorteros::onStep() { pulso = llamaLaAtencion() ? pulso + 1 : 0; }

void botonListarPorteros::onDraw() {
  if (pulso == 0) {
    BotonPush::onDraw();
    return;
  }
  // A gold halo that swells and fades, and the button breathing with it.
  const float fase = static_cast<float>(pulso % kPeriodoPulso) / kPeriodoPulso;
  // The wave goes from 0 to 1 and back within 40 frames. At pulso 20 it is 1, giving a halo of
  // scale 1.35 and alpha 0.25 and a button of scale 1.08; at pulso 40 it is 0, giving a halo of
  // scale 1.15 and alpha 0.65 and a button of its plain size.
  const float onda = 0.5f - 0.5f * std::cos(fase * 2 * std::numbers::pi_v<float>);
  platform::SpriteDraw halo;
  halo.sprite = sprite;
  halo.frame = static_cast<int>(imageIndex);
  halo.x = x;
  halo.y = y;
  halo.xscale = halo.yscale = 1.15f + 0.2f * onda;
  halo.tint = kAmarillo;
  halo.alpha = 0.25f + 0.4f * (1 - onda);
  canvas().drawSprite(halo);
  // One saved value restores both axes, so the button's own scale has to be the same in x and y.
  const float antes = xscale;
  xscale = yscale = 1 + 0.08f * onda;
  BotonPush::onDraw();
  xscale = yscale = antes;
}

// --- ball ---------------------------------------------------------------------

botonPelota::botonPelota(Juego& j, descargarMazo& m) : BotonPush(j, "Spr_botonPelota"), mazo_(m) {
  depth = 45;
}

// The ball is only there to press while the table is set and it is not the
// roulette's turn; the sequencer ignores it as well.
void botonPelota::onPress() {
  if (existeSecuenciador(j) || existeRuleta(j) || !mesaLista(mazo_, mazo_.cargado())) return;
  BotonPush::onPress();
}

// The load is tested first, which is why mesaLista can be given a plain true.
bool botonPelota::condicion() const {
  return mazo_.cargado() && !existeRuleta(j) && mesaLista(mazo_, true);
}

void botonPelota::accion() {
  if (existeSecuenciador(j)) return;
  // Calling an empty std::function throws, so without a hook the press ends here and the ball
  // keeps its picture.
  if (!mazo_.crearSecuenciador) return;
  mazo_.crearSecuenciador(j, x, y);
  imagenVisible = false;
}

void botonPelota::onStep() {
  // accion hides the picture only after the hook has run; if no sequencer exists by the next step,
  // the picture comes straight back.
  if (!imagenVisible && !existeSecuenciador(j)) imagenVisible = true;
}

void botonPelota::onDraw() {
  if (existeRuleta(j) || !mesaLista(mazo_, mazo_.cargado())) return;
  // Only the picture depends on the flag; the word stays while the sequencer works, as long as the
  // table counts as set, and sinks 2 px while the ball is held.
  if (imagenVisible) Objeto::onDraw();
  centrarTexto(canvas());
  textoColor(canvas(), x, y + (pulsado() ? 2.0f : 0.0f), 3, "¡LISTO!", kVerdeListo,
             platform::kBlack, kFont2);
}

// --- sum stars ----------------------------------------------------------------

estrellaSuma::estrellaSuma(Juego& j, const Partido& p, int numero)
    : Objeto(j), partido_(p), numero_(numero) {
  sprite = "Spr_estrellaSuma";
  depth = 55;
}

// The game:: is needed because this method's own name hides the free function. Star 1 passes 1,
// any other star 3.
int estrellaSuma::suma() const { return game::suma(partido_, numero_ == 1 ? 1 : 3); }

void estrellaSuma::onDraw() {
  // The slots are off the board while the roulette spins; their sums go with them.
  if (existeRuleta(j)) return;
  Objeto::onDraw();
  centrarTexto(canvas());
  textoColor(canvas(), x, y, 3, std::to_string(suma()), platform::kBlack, platform::kWhite, kFont4);
}

// --- background ---------------------------------------------------------------

fondoPartido::fondoPartido(Juego& j) : fondo(j, "Spr_fondoPartido") {}

void fondoPartido::onDraw() {
  // The pitch has to be painted before the effects, or it would cover them.
  Objeto::onDraw();
  j.s.effects.drawBelow(canvas());
}

}  // namespace game
