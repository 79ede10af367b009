/*
 * Makes up the wheel from four sectors, a pointer and a rim, and works out which sector lies under
 * a point. The roulette turns the sectors through girar; in each step the pointer asks them
 * through contiene, which takes the wheel's turn back out of the angle and looks it up in the
 * fixed wedges. The code found goes to g().estadoRuleta, where the roulette reads it.
 */
#include <cmath>
#include <numbers>

#include "game/match/ruleta.h"

namespace game {

namespace {
// The wheel's parts go with the wheel: in the first frame without it they
// remove themselves.
bool sinRuleta(Juego& j) { return j.buscar<ruletaJuego>() == nullptr; }

// fmod keeps the sign, so -30 stays -30 and becomes 330 here.
double normalizar(double grados) {
  double a = std::fmod(grados, 360.0);
  return a < 0 ? a + 360.0 : a;
}
}  // namespace

int sectorEnAngulo(double grados) {
  const double a = normalizar(grados);
  for (int s = 0; s < 4; ++s)
    if (a >= piezaRuleta::kDesde[s] && a < piezaRuleta::kHasta[s]) return s;
  return 3;  // fmod can round a hair below 360 up to it
}

piezaRuleta::piezaRuleta(Juego& j, int codigo) : Objeto(j), codigo_(codigo) {}

void piezaRuleta::onCreate() {
  sprite = "Spr_piezaRuleta";
  imageIndex = static_cast<float>(codigo_);
  imageSpeed = 0;
  depth = 29;
}

void piezaRuleta::onStep() {
  if (sinRuleta(j)) destroy();
}

void piezaRuleta::girar(double grados) { angle = static_cast<float>(normalizar(angle + grados)); }

void piezaRuleta::onDraw() {
  Objeto::onDraw();
  // With the wheel at 90, sector 1 has its middle at (60 + 180) / 2 + 90 = 210 degrees, which puts
  // its sign left of and below the centre.
  const double medio = (kDesde[codigo_] + kHasta[codigo_]) / 2 + angle;
  const double rad = medio * std::numbers::pi / 180.0;
  platform::SpriteDraw d;
  d.sprite = "Spr_signoRuleta";
  d.frame = codigo_;
  d.x = x + kRadioSigno * static_cast<float>(std::cos(rad));
  d.y = y - kRadioSigno * static_cast<float>(std::sin(rad));  // the screen's y grows downwards
  canvas().drawSprite(d);
}

bool piezaRuleta::contiene(float px, float py) const {
  const double dx = px - x;
  const double dy = y - py;  // the screen's y grows downwards; angles grow counterclockwise
  if (dx * dx + dy * dy > static_cast<double>(kRadio) * kRadio) return false;
  const double enPantalla = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
  // The pointer's tip is 130 - 32 = 98 px left of the centre, at 180 degrees; with the wheel at 90
  // that is 90 on the unturned wheel, sector 1.
  return sectorEnAngulo(enPantalla - angle) == codigo_;
}

flechaRuleta::flechaRuleta(Juego& j) : Objeto(j) {}

void flechaRuleta::onCreate() {
  sprite = "Spr_flechaRuleta";
  depth = 27;
}

void flechaRuleta::onStep() {
  if (sinRuleta(j)) {
    destroy();
    return;
  }
  for (const piezaRuleta* p : j.eng.all<piezaRuleta>())
    if (p->contiene(puntaX(), y)) {
      g().estadoRuleta = p->codigo();
      return;
    }
}

ruletaSup::ruletaSup(Juego& j) : Objeto(j) {}

void ruletaSup::onCreate() {
  sprite = "Spr_ruletaSup";
  depth = 28;
}

void ruletaSup::onStep() {
  if (sinRuleta(j)) destroy();
}

}  // namespace game
