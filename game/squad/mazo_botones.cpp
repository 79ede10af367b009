/*
 * Turns button presses into squad changes. The page buttons move g().listado and have
 * descargarMazo1 lay the list out again; the selection buttons look up their target's card object
 * and leave the change to it.
 */
#include "game/squad/mazo_botones.h"

#include "game/shell/panel_menu_info.h"
#include "game/squad/mazo_descargar.h"
#include "game/squad/mazo_disposicion.h"

namespace game {

graficoEstela::graficoEstela(Juego& j) : Objeto(j) {
  sprite = "Spr_graficoEstela";
  depth = mazo::kCapaEstela;
}

botonPagina::botonPagina(Juego& j, std::string imagen, int paso)
    : BotonPush(j, std::move(imagen), "sonidoBien"), paso_(paso) {}

void botonPagina::onLinked() { control_ = &j.fijo<descargarMazo1>(); }

void botonPagina::accion() {
  g().listado = paso_ < 0 ? paginaAnterior(g().listado) : paginaSiguiente(g().listado);
  control_->ordenarCartasMazo();
}

void botonSeleccion::onLinked() { control_ = &j.fijo<descargarMazo1>(); }

void botonSeleccion::onCreate() {
  BotonPush::onCreate();
  depth = mazo::kCapaBotonesSeleccion;
}

cartaJugadorMazo* botonSeleccion::carta() const {
  // Rejects -1 as well as sold and lineup cards. accion looks the card up again rather than
  // relying on an earlier condicion.
  if (!control_->mazo.deLista(objetivo)) return nullptr;
  for (cartaJugadorMazo* c : j.eng.all<cartaJugadorMazo>())
    if (c->indice == objetivo) return c;
  return nullptr;
}

bool botonSeleccion::condicion() const {
  return control_->construido() && !control_->avisoAlineacion() && carta() != nullptr;
}

void botonMazoAnyadir::accion() {
  if (cartaJugadorMazo* c = carta()) c->anyadir();
}

void botonMazoEliminar::onLinked() {
  botonSeleccion::onLinked();
  panel_ = &j.fijo<panelMenuInfo>();
}

void botonMazoEliminar::accion() {
  // vender takes the balance by reference, so the sale changes the panel's own dinero directly.
  if (cartaJugadorMazo* c = carta()) c->vender(panel_->dinero);
}

}  // namespace game
