#include "game/squad/mazo_salir.h"

#include "game/shell/guardado.h"
#include "game/shell/panel_menu_info.h"
#include "game/squad/mazo_carta.h"
#include "game/squad/mazo_descargar.h"
#include "game/squad/mazo_orden.h"

namespace game {

void botonSalirMazo::onLinked() {
  control_ = &j.fijo<descargarMazo1>();
  panel_ = &j.fijo<panelMenuInfo>();
}

void botonSalirMazo::accion() {
  if (!control_->construido()) {
    j.irA(r_menu);
    return;
  }
  if (control_->avisoAlineacion()) return;
  ponerAlDia();
  if (!alineacionValida(g())) {
    control_->mostrarAviso();
    return;
  }
  guardarMazoEnArchivo();
  j.irA(r_guardarMazo);
}

// A card that has just gone into or out of the lineup is laid out one frame
// later. Leaving in between must not judge the counts of before while storing
// the flags of after, so such a change is laid out now.
void botonSalirMazo::ponerAlDia() {
  for (const cartaJugadorMazo* c : j.eng.all<cartaJugadorMazo>()) {
    if (c->cambioPendiente()) {
      control_->ordenarCartasMazo();
      control_->ordenarMazoConvocado();
      return;
    }
  }
}

// Every card still in the squad, in reply order, with its lineup flag, and the
// panel's balance, sales included.
void botonSalirMazo::guardarMazoEnArchivo() {
  Guardado gd(j.s.ini);
  int n = 0;
  for (const Guardada& c : aGuardar(control_->mazo)) {
    ++n;
    gd.escribir(claves::seccion::MAZO, claves::mazo::cartaN(n), c.iden);
    gd.escribir(claves::seccion::MAZO, claves::mazo::estadoN(n), c.estado);
  }
  gd.escribir(claves::mazo::TOT, n);
  gd.escribir(claves::config::dinero, static_cast<double>(panel_->dinero));
}

}  // namespace game
