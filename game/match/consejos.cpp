#include "game/match/consejos.h"

#include "game/match/carta_jugador.h"
#include "game/match/descargar_mazo.h"
#include "game/match/secuenciador.h"
#include "game/match/tablero.h"
#include "game/shell/fuentes.h"
#include "game/shell/paleta.h"
#include "game/shell/preferencias.h"
#include "game/shell/texto.h"

namespace game {

consejoPartido::consejoPartido(Juego& j, const descargarMazo& m) : Objeto(j), mazo_(m) {}

void consejoPartido::onCreate() {
  depth = -100;  // over the board and the hand
  if (ConsejosVistos::leer(j.s.ini)) destroy();
}

std::string_view consejoPartido::actual() const {
  const descargarMazo& m = mazo_;
  if (!m.cargado()) return {};
  if (existeRuleta(j)) return m.turno == 1 ? kRuleta : std::string_view{};
  if (existeSecuenciador(j)) return {};
  if (m.turno == 1) return mesaLista(m, true) ? kPulsarBalon : kPonerCartas;
  if (m.turno == 2) return kBotonRedondo;
  return {};
}

void consejoPartido::onStep() {
  if (ultimoVisto_ || actual() != kBotonRedondo) return;
  ultimoVisto_ = true;
  ConsejosVistos::escribir(j.s.ini, true);
}

void consejoPartido::onDraw() {
  const std::string_view t = actual();
  if (t.empty()) return;
  // A raised hand card reaches into the hint's band: the card wins. The wheel
  // reaches into it too, so the roulette's hint stands lower.
  for (const cartaJugador* k : j.eng.all<cartaJugador>())
    if (k->subir != 0) return;
  const float cy = t == kRuleta ? kYRuleta : kY;
  platform::Canvas& c = canvas();
  c.fillRect({x - kAncho / 2, cy - 22, x + kAncho / 2, cy + 22}, platform::kBlack, 0.7f);
  c.fillRect({x - kAncho / 2, cy - 22, x - kAncho / 2 + 6, cy + 22}, kAmarillo, 0.9f);
  centrarTexto(c);
  textoColorEnCaja(c, x, cy, 2, t, platform::kWhite, platform::kBlack, kFont2, kAncho - 24);
}

}  // namespace game
