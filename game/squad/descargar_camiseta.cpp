#include "game/squad/descargar_camiseta.h"

#include <cstdint>

#include "game/shell/camiseta.h"
#include "game/shell/guardado.h"
#include "game/shell/paleta.h"
#include "game/shell/redondeo.h"
#include "game/squad/boton_nombre.h"
#include "game/squad/camiseta_editar.h"

namespace game {

namespace {
// An index the server cannot take (one it sent outside its range and the
// player left untouched) goes as 0: white for a colour, and the design a press
// on the shirt would have made of it.
int enRango(double indice, int cuantos) {
  const std::int64_t i = redondear64(indice);
  return i >= 0 && i < cuantos ? static_cast<int>(i) : 0;
}
}  // namespace

descargarCamiseta::descargarCamiseta(Juego& j)
    : Controlador(j, fila("descargarCamiseta"), Espera::VeloNegro) {
  // The veil covers the whole editor, controls included.
  depth = -1000;
}

void descargarCamiseta::onLinked() {
  editor_ = &j.fijo<camisetaEditar>();
  p1_ = &j.fijo<pintura1camiseta>();
  p2_ = &j.fijo<pintura2camiseta>();
  nombre_ = &j.fijo<botonNombre>();
}

void descargarCamiseta::onCreate() {
  std::string idJugador;
  {
    Guardado gd(j.s.ini);
    idJugador = gd.texto(claves::config::idJugador, "123456");
  }
  enviar(Consulta().texto("idJugador", idJugador));
}

void descargarCamiseta::atenderRespuesta() {
  LectorRegistros r = lector();
  const std::string nombre = r.texto("nombre");
  const int d1 = r.entero("d1"), c1 = r.entero("c1"), c2 = r.entero("c2");
  const Camiseta club = camisetaDeIndices(d1, c1, c2);
  editor_->tipoDisenyo = club.tipoD;
  editor_->color1 = club.c1;
  editor_->color2 = club.c2;
  p1_->pintura = c1;
  p2_->pintura = c2;
  nombre_->nombre = nombre;
  editor_->cargada = true;
  {
    // The club's name as the server has it: the league table marks the row it names.
    Guardado gd(j.s.ini);
    gd.escribir(claves::config::equipo, nombre);
  }
  destroy();
}

guardarCamiseta::guardarCamiseta(Juego& j) : Controlador(j, fila("guardarCamiseta")) {}

void guardarCamiseta::onCreate() {
  Consulta q;
  {
    Guardado gd(j.s.ini);
    q.texto("idJugador", gd.texto(claves::config::idJugador, "123456"))
        .numero("d1", enRango(gd.numero(claves::camiseta::d1, 0), kDisenyos))
        .numero("c1", enRango(gd.numero(claves::camiseta::c1, 0), kColoresPaleta))
        .numero("c2", enRango(gd.numero(claves::camiseta::c2, 0), kColoresPaleta))
        .texto("nombre", gd.texto(claves::camiseta::nombre, "Invitado"));
  }
  enviarConTraza(q);
}

void guardarCamiseta::atenderRespuesta() { j.irA(r_menu); }

}  // namespace game
