/*
 * Hands the editor's state over through the claves::camiseta entries, which guardarCamiseta reads
 * back for its upload.
 */
#include "game/squad/boton_salir_camiseta.h"

#include "game/shell/guardado.h"
#include "game/squad/boton_nombre.h"
#include "game/squad/camiseta_editar.h"

namespace game {

void botonSalirCamiseta::onLinked() {
  editor_ = &j.fijo<camisetaEditar>();
  p1_ = &j.fijo<pintura1camiseta>();
  p2_ = &j.fijo<pintura2camiseta>();
  nombre_ = &j.fijo<botonNombre>();
}

void botonSalirCamiseta::accion() {
  if (!editor_->cargada) {
    j.irA(r_menu);
    return;
  }
  {
    Guardado gd(j.s.ini);
    // Indices are stored as they stand, even out of range; guardarCamiseta sends such an index as
    // 0.
    gd.escribir(claves::camiseta::d1, editor_->tipoDisenyo);
    gd.escribir(claves::camiseta::c1, p1_->pintura);
    gd.escribir(claves::camiseta::c2, p2_->pintura);
    gd.escribir(claves::camiseta::nombre, nombre_->nombre);
  }
  j.irA(r_guardarCamiseta);
}

}  // namespace game
