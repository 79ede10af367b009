#include "game/squad/mazo_carta.h"

#include "game/match/animaciones.h"
#include "game/squad/mazo_botones.h"
#include "game/squad/mazo_descargar.h"
#include "game/squad/mazo_disposicion.h"

namespace game {

namespace {
constexpr int kFrameSiguiente = 1;
constexpr int kDosFramesDespues = 2;
constexpr float kEscalaInvocar = 0.5f;
}  // namespace

cartaJugadorMazo::cartaJugadorMazo(Juego& j) : Objeto(j) { nivel = 40; }

void cartaJugadorMazo::onLinked() {
  control_ = &j.fijo<descargarMazo1>();
  estela_ = &j.fijo<graficoEstela>();
  eliminar_ = &j.fijo<botonMazoEliminar>();
  anyadir_ = &j.fijo<botonMazoAnyadir>();
}

void cartaJugadorMazo::onCreate() {
  imageSpeed = 0;
  depth = mazo::kCapaDelante;
  yOrigen = y;
  fondoCompleto();
}

// The card shows its card of the Mazo as the Mazo now holds it.
void cartaJugadorMazo::mostrar() {
  carta() = control_->mazo.cartas.at(static_cast<std::size_t>(indice));
  destruir = control_->mazo.vendida(indice) ? 1 : 0;
}

void cartaJugadorMazo::fondoCompleto() {
  sprite = "Spr_cartasFondo";
  imageIndex = static_cast<float>(pos - 1);
}

void cartaJugadorMazo::fondoMitad() {
  sprite = "Spr_cartasFondo50";
  imageIndex = static_cast<float>(pos - 1);
}

void cartaJugadorMazo::onStep() {
  if (destruir == 1) {
    destroy();
    return;
  }
  // Lineup cards stay where the lineup layout put them. The steps are not
  // clamped: a card coming down from a lineup row rests at the first step at
  // or below the list row.
  if (estado != 0) return;
  if (subir == 1 && y > yOrigen - mazo::kSubida) y -= mazo::kPaso;
  if (subir == 0 && y < yOrigen) y += mazo::kPaso;
}

void cartaJugadorMazo::onPress() {
  if (!control_->construido() || control_->avisoAlineacion() || tapadaPorOtra()) return;
  if (estado == 0)
    seleccionar();
  else
    sacarDeAlineacion();
}

// A press goes to every object under the pointer. Long position groups can
// make lineup cards overlap; only the card drawn on top takes the press, so
// one press never moves two cards.
bool cartaJugadorMazo::tapadaPorOtra() const {
  const float px = j.eng.pointerX(), py = j.eng.pointerY();
  bool despues = false;  // walking the cards that come after this one in creation order
  for (const cartaJugadorMazo* c : j.eng.all<cartaJugadorMazo>()) {
    if (c == this) {
      despues = true;
      continue;
    }
    if (!c->bbox().contains(px, py)) continue;
    // Lower depth draws later; at equal depth the later-made card draws later.
    if (c->depth < depth || (c->depth == depth && despues)) return true;
  }
  return false;
}

void cartaJugadorMazo::seleccionar() {
  audio().play("sonidoCarta");
  for (cartaJugadorMazo* c : j.eng.all<cartaJugadorMazo>()) {
    c->subir = 0;
    c->depth = mazo::kCapaDelante;
  }
  g().seleccionada = indice;
  subir = 1;
  y = yOrigen - mazo::kSubida;

  estela_->x = x;
  estela_->y = yOrigen - mazo::kEstelaSobre;
  eliminar_->x = x - mazo::kBotonesLado;
  anyadir_->x = x + mazo::kBotonesLado;
  eliminar_->y = anyadir_->y = yOrigen - mazo::kBotonesSobre;
  eliminar_->objetivo = anyadir_->objetivo = indice;
}

void cartaJugadorMazo::anyadir() {
  if (!game::anyadir(control_->mazo, indice)) return;
  mostrar();
  alarm[kAlarmaOrden] = kFrameSiguiente;
  alarm[kAlarmaInvocar] = kDosFramesDespues;
}

void cartaJugadorMazo::sacarDeAlineacion() {
  g().seleccionada = 0;
  audio().play("sonidoCarta");
  sacar(control_->mazo, indice);
  mostrar();
  alarm[kAlarmaOrden] = kFrameSiguiente;
}

void cartaJugadorMazo::vender(std::int64_t& saldo) {
  saldo = game::vender(control_->mazo, indice, saldo);
  mostrar();
  if (destruir != 1) return;
  control_->ordenarCartasMazo();
  destroy();
}

void cartaJugadorMazo::onAlarm(int n) {
  if (n == kAlarmaOrden) {
    control_->ordenarCartasMazo();
    control_->ordenarMazoConvocado();
  } else if (n == kAlarmaInvocar) {
    // By now the card stands in its lineup slot.
    animacionInvocar* a = j.crear<animacionInvocar>(x, y);
    a->xscale = a->yscale = kEscalaInvocar;
  }
}

void cartaJugadorMazo::onDraw() {
  // Cards of other pages wait far right of the screen; nothing of them shows.
  const platform::Rect r = bbox();
  if (r.left > platform::kScreenWidth || r.right < 0) return;
  if (estado == 1) {
    dibujarCarta(canvas(), carta(), x, y, Variante::Alineacion, g().tiempo);
    return;
  }
  const bool conPrecio = g().seleccionada == indice && estela_->x == x;
  dibujarCarta(canvas(), carta(), x, y, Variante::Mazo, g().tiempo, conPrecio);
}

}  // namespace game
