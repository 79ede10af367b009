#include "game/squad/mazo_botones.h"

#include <algorithm>

#include "game/shell/panel_menu_info.h"
#include "game/shell/redondeo.h"
#include "game/squad/mazo_disposicion.h"
#include "game/squad/mazo_orden.h"

namespace game {

graficoEstela::graficoEstela(Juego& j) : Objeto(j) {
  sprite = "Spr_graficoEstela";
  depth = mazo::kCapaEstela;
}

void botonMazoIzq::accion() {
  g().listado = std::max(0, g().listado - 1);
  ordenarCartasMazo(j);
}

void botonMazoDer::accion() {
  ++g().listado;
  ordenarCartasMazo(j);
}

void botonSeleccion::onCreate() {
  BotonPush::onCreate();
  depth = mazo::kCapaBotonesSeleccion;
}

cartaJugadorMazo* botonSeleccion::carta() const {
  if (objetivo < 0) return nullptr;
  for (cartaJugadorMazo* c : j.eng.all<cartaJugadorMazo>())
    if (c->indice == objetivo) return c;
  return nullptr;
}

bool botonSeleccion::condicion() const {
  if (!mazoConstruido(j) || avisoAlineacion(j)) return false;
  const cartaJugadorMazo* c = carta();
  return c && c->estado == 0 && c->destruir == 0;
}

void botonMazoAnyadir::accion() {
  if (cartaJugadorMazo* c = carta()) c->anyadir();
}

void botonMazoEliminar::accion() {
  cartaJugadorMazo* c = carta();
  if (!c) return;
  if (panelMenuInfo* p = j.buscar<panelMenuInfo>()) p->dinero = sumar64(p->dinero, c->precio);
  c->vender();
}

}  // namespace game
