#include "game/squad/boton_salir_camiseta.h"

#include "game/shell/guardado.h"
#include "game/squad/boton_nombre.h"
#include "game/squad/camiseta_editar.h"

namespace game {

void botonSalirCamiseta::accion() {
  const camisetaEditar* camiseta = j.buscar<camisetaEditar>();
  const pintura1camiseta* p1 = j.buscar<pintura1camiseta>();
  const pintura2camiseta* p2 = j.buscar<pintura2camiseta>();
  const botonNombre* nombre = j.buscar<botonNombre>();
  if (editorCargando(j) || !camiseta || !p1 || !p2 || !nombre) {
    j.irA(r_menu);
    return;
  }
  {
    Guardado gd(j.s.ini);
    gd.escribir(claves::camiseta::d1, camiseta->tipoDisenyo);
    gd.escribir(claves::camiseta::c1, p1->pintura);
    gd.escribir(claves::camiseta::c2, p2->pintura);
    gd.escribir(claves::camiseta::nombre, nombre->nombre);
  }
  j.irA(r_guardarCamiseta);
}

}  // namespace game
