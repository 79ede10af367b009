/*
 * Fetches the player's squad and turns each record of the reply into an entry of the Mazo and a
 * card on the screen. onCreate clears the shared values and sends the request with the stored
 * player id; atenderRespuesta fills the Mazo, then runs the list layout and the lineup layout.
 * From then on dibujar shows the lineup counter, in red while the counts are not valid.
 */
#include "game/squad/mazo_descargar.h"

#include <string>

#include "game/shell/fuentes.h"
#include "game/shell/guardado.h"
#include "game/shell/redondeo.h"
#include "game/shell/texto.h"
#include "game/squad/mazo_botones.h"
#include "game/squad/mazo_carta.h"
#include "game/squad/mazo_disposicion.h"
#include "game/squad/mazo_fundido.h"
#include "game/squad/mazo_orden.h"

namespace game {

namespace {
constexpr platform::Color kRojo{255, 0, 0};

// One card record of the squad reply, in the reply's field order.
Carta leerCarta(LectorRegistros& l) {
  Carta k;
  k.iden = l.numero("iden");
  // Anything but 1 is taken as out of the lineup: a card is one or the other.
  k.estado = l.entero("estado") == 1 ? 1 : 0;
  const double nivel = l.numero("nivel");
  const double forma = l.numero("forma");
  k.nombre = l.texto("nombre");
  k.pos = l.entero("pos");
  k.precio = l.entero64("precio");
  k.clima = l.entero("clima");
  k.forma = redondear(forma);
  // Scaled by forma as the reply gives it, not by the rounded value kept in k.forma.
  k.nivel = escalarPorForma(nivel, forma);
  return k;
}
}  // namespace

bool mazoConstruido(const Juego& j) {
  const descargarMazo1* m = j.buscar<descargarMazo1>();
  return m && m->construido();
}

descargarMazo1::descargarMazo1(Juego& j) : Controlador(j, fila("descargarMazo1")) {
  depth = mazo::kCapaControlador;
}

void descargarMazo1::onLinked() {
  // Looked up here and not in the constructor: the screen makes the controller before these
  // objects, and ordenarCartasMazo needs the pointers set.
  estela_ = &j.fijo<graficoEstela>();
  eliminar_ = &j.fijo<botonMazoEliminar>();
  anyadir_ = &j.fijo<botonMazoAnyadir>();
}

void descargarMazo1::onCreate() {
  Globales& gl = g();
  gl.seleccionada = gl.listado = 0;
  publicar(gl, Cuentas{});
  registros = 0;
  std::string idJugador;
  {
    Guardado gd(j.s.ini);
    idJugador = gd.texto(claves::config::idJugador, "123456");
    camiseta = leerCamiseta(gd, claves::config::camisetaClub);
  }
  enviar(Consulta().texto("idJugador", idJugador));
}

void descargarMazo1::atenderRespuesta() {
  LectorRegistros l = lector();
  while (l.quedaRegistro()) {
    Carta k = leerCarta(l);
    k.vestir(camiseta);
    mazo.poner(std::move(k));
    ++registros;
    cartaJugadorMazo* c = j.crear<cartaJugadorMazo>(mazo::kFueraLista, mazo::kFilaLista);
    c->carta() = mazo.cartas.back();
    c->fondoCompleto();
  }
  // Once, after the loop, since columns and lineup places are worked out from the whole Mazo.
  ordenarCartasMazo();
  ordenarMazoConvocado();
}

void descargarMazo1::mostrarAviso() {
  if (aviso_) return;
  aviso_ = true;
  j.crear<fundidoNegroMazo>(0, 0);
}

void descargarMazo1::dibujar() {
  if (!construido()) return;
  const Globales& gl = g();
  // Counts of 4, 4 and 2 read 4-4-2. totalp is not shown, though the colour test is handed it too.
  const std::string texto = std::to_string(gl.totald) + "-" + std::to_string(gl.totalm) + "-" +
                            std::to_string(gl.totaldl);
  centrarTexto(canvas());
  textoColor(canvas(), mazo::kContadorX, mazo::kContadorY, 2, texto,
             alineacionValida(gl) ? platform::kWhite : kRojo, platform::kBlack, kFont4);
}

}  // namespace game
