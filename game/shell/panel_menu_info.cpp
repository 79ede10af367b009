/*
 * Reads coins and level from the save file once, on creation, and from then on draws its own
 * fields. A change another object makes to dinero therefore shows at the next draw, without the
 * save file being touched.
 */
#include "game/shell/panel_menu_info.h"

#include <string>

#include "game/shell/fuentes.h"
#include "game/shell/guardado.h"
#include "game/shell/paleta.h"
#include "game/shell/redondeo.h"
#include "game/shell/texto.h"

namespace game {

namespace {
// Where the art keeps its plain areas for the two numbers.
constexpr float kAnchoPanel = 400, kAltoPanel = 56;
constexpr float kInicioMonedas = 52;  // from the panel's left edge
constexpr float kDesdeMonedasANivel = 230;
}  // namespace

void panelMenuInfo::onCreate() {
  sprite = "Spr_panelMenuInfo";
  Guardado gd(j.s.ini);
  // A save without these keys shows 100000 coins and level 1.
  dinero = redondear64(gd.numero(claves::config::dinero, 100000));
  nivel = redondear(gd.numero(claves::config::nivel, 1));
}

void panelMenuInfo::onDraw() {
  platform::SpriteDraw d;
  d.sprite = sprite;
  // From the coin text's left point to the panel's centre: with x = 68, 68 - 52 + 200 = 216,
  // matching the 16 to 416 that bbox spans.
  d.x = x - kInicioMonedas + kAnchoPanel / 2;
  d.y = y;
  canvas().drawSprite(d);
  canvas().setHAlign(platform::HAlign::Left);
  canvas().setVAlign(platform::VAlign::Middle);
  textoColor(canvas(), x, y, 2, std::to_string(dinero), kNaranja, platform::kBlack, kFont2);
  textoColor(canvas(), x + kDesdeMonedasANivel, y, 2, std::to_string(nivel), platform::kBlack,
             platform::kWhite, kFont2);
}

platform::Rect panelMenuInfo::bbox() const {
  const float izq = x - kInicioMonedas;
  return {izq, y - kAltoPanel / 2, izq + kAnchoPanel, y + kAltoPanel / 2};
}

}  // namespace game
