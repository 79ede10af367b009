#include "game/squad/mazo_salir.h"

#include "game/shell/guardado.h"
#include "game/shell/panel_menu_info.h"
#include "game/squad/mazo_carta.h"
#include "game/squad/mazo_fundido.h"
#include "game/squad/mazo_orden.h"

namespace game {

namespace {
// A card that has just gone into or out of the lineup is laid out one frame
// later. Leaving in between must not judge the counts of before while storing
// the flags of after, so such a change is laid out now.
void ponerAlDia(Juego& j) {
  for (const cartaJugadorMazo* c : j.eng.all<cartaJugadorMazo>()) {
    if (c->cambioPendiente()) {
      ordenarCartasMazo(j);
      ordenarMazoConvocado(j);
      return;
    }
  }
}
}  // namespace

void botonSalirMazo::accion() {
  if (!mazoConstruido(j)) {
    j.irA(r_menu);
    return;
  }
  if (avisoAlineacion(j)) return;
  ponerAlDia(j);
  if (!alineacionValida(g())) {
    j.crear<fundidoNegroMazo>(0, 0);
    return;
  }
  guardarMazoEnArchivo(j);
  j.irA(r_guardarMazo);
}

void guardarMazoEnArchivo(Juego& j) {
  Guardado gd(j.s.ini);
  int n = 0;
  for (const cartaJugadorMazo* c : j.eng.all<cartaJugadorMazo>()) {
    ++n;
    gd.escribir(claves::seccion::MAZO, claves::mazo::cartaN(n), c->iden);
    gd.escribir(claves::seccion::MAZO, claves::mazo::estadoN(n), c->estado);
  }
  gd.escribir(claves::mazo::TOT, n);
  if (const panelMenuInfo* p = j.buscar<panelMenuInfo>()) gd.escribir(claves::config::dinero, static_cast<double>(p->dinero));
}

}  // namespace game
