#include "game/squad/mazo_descargar.h"

#include <string>

#include "game/shell/guardado.h"
#include "game/shell/paleta.h"
#include "game/shell/redondeo.h"
#include "game/shell/texto.h"
#include "game/squad/mazo_carta.h"
#include "game/squad/mazo_disposicion.h"
#include "game/squad/mazo_orden.h"
#include "platform/fonts.h"

namespace game {

namespace {
constexpr platform::Color kRojo{255, 0, 0};
}  // namespace

descargarMazo1::descargarMazo1(Juego& j) : Controlador(j, fila("descargarMazo1")) {
  depth = mazo::kCapaControlador;
}

void descargarMazo1::onCreate() {
  Globales& gl = g();
  gl.seleccionada = gl.listado = 0;
  gl.totalp = gl.totald = gl.totalm = gl.totaldl = 0;
  registros = 0;
  std::string idJugador;
  {
    Guardado gd(j.s.ini);
    idJugador = gd.texto(claves::config::idJugador, "123456");
    tipoD = redondear(gd.numero(claves::config::d1, 0));
    c1 = devuelveColorIndice(redondear(gd.numero(claves::config::c1, 0)));
    c2 = devuelveColorIndice(redondear(gd.numero(claves::config::c2, 0)));
  }
  enviar(Consulta().texto("idJugador", idJugador));
}

void descargarMazo1::atenderRespuesta() {
  LectorRegistros l = lector();
  while (l.quedaRegistro()) {
    const double iden = l.numero("iden");
    const int equipada = l.entero("estado");
    const double nivel = l.numero("nivel");
    const double forma = l.numero("forma");
    std::string nombre = l.texto("nombre");
    const int pos = l.entero("pos");
    const std::int64_t precio = l.entero64("precio");
    const int clima = l.entero("clima");
    ++registros;

    cartaJugadorMazo* c = j.crear<cartaJugadorMazo>(mazo::kFueraLista, mazo::kFilaLista);
    c->iden = iden;
    // Anything but 1 is taken as out of the lineup: a card is one or the other.
    c->estado = equipada == 1 ? 1 : 0;
    c->forma = redondear(forma);
    c->nombre = std::move(nombre);
    c->pos = pos;
    c->precio = precio;
    c->clima = clima;
    c->fondoCompleto();
    c->indice = registros - 1;
    c->tipoD = tipoD;
    c->c1 = c1;
    c->c2 = c2;
    c->nivel = escalarPorForma(nivel, forma);
  }
  ordenarCartasMazo(j);
  ordenarMazoConvocado(j);
}

void descargarMazo1::dibujar() {
  if (descarga != 2) return;
  const Globales& gl = g();
  const std::string texto = std::to_string(gl.totald) + "-" + std::to_string(gl.totalm) + "-" +
                            std::to_string(gl.totaldl);
  centrarTexto(canvas());
  textoColor(canvas(), mazo::kContadorX, mazo::kContadorY, 2, texto,
             alineacionValida(gl) ? platform::kWhite : kRojo, platform::kBlack, platform::kFont4);
}

}  // namespace game
