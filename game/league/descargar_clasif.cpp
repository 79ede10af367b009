/*
 * Requests the league table, turns each record of the reply into a row object and marks the
 * player's own row by club name. That name comes from the save file; when it holds none,
 * nombreClubPropio requests it separately and stores it. The two replies may arrive in either
 * order, as each handler marks whatever rows exist by then.
 */
#include "game/league/descargar_clasif.h"

#include "game/league/barra_clasif_cartas.h"
#include "game/shell/fuentes.h"
#include "game/shell/guardado.h"
#include "game/shell/texto.h"

namespace game {

descargarClasif::descargarClasif(Juego& j) : Controlador(j, fila("descargarClasif")) {}

void descargarClasif::onCreate() {
  std::string idJugador;
  {
    Guardado gd(j.s.ini);
    idJugador = gd.texto(claves::config::idJugador, "123456");
  }
  enviar(Consulta().texto("idJugador", idJugador));
}

void descargarClasif::atenderRespuesta() {
  LectorRegistros r = lector();
  int n = 0;
  while (r.quedaRegistro()) {
    // n is still the count of earlier rows here, so the first lands one row height below the
    // headings and then takes place 1.
    barraClasifCartas* b = j.crear<barraClasifCartas>(kFilaX, kCabeceraY + kAltoFila * (n + 1));
    b->pos = ++n;
    b->nombre = r.texto("nombre");
    b->jugados = r.numero("pj");
    b->ganados = r.numero("pg");
    b->empatados = r.numero("pe");
    b->perdidos = r.numero("pp");
    b->gf = r.numero("gf");
    b->gc = r.numero("gc");
    b->puntos = r.numero("puntos");
  }
  std::string equipo;
  {
    Guardado gd(j.s.ini);
    equipo = gd.texto(claves::config::equipo, "");
  }
  // Has to follow the loop, since it only reaches rows already created.
  marcarFilaPropia(j, equipo);
}

void marcarFilaPropia(Juego& j, const std::string& equipo) {
  // Without this, an unknown club would match a row whose name is empty.
  if (equipo.empty()) return;
  for (barraClasifCartas* b : j.eng.all<barraClasifCartas>()) b->propio = b->nombre == equipo;
}

void nombreClubPropio::onCreate() {
  Guardado gd(j.s.ini);
  if (!gd.texto(claves::config::equipo, "").empty()) {
    destroy();
    return;
  }
  peticion_ =
      enviarSinEspera(j, "descargarCamiseta",
                      Consulta().texto("idJugador", gd.texto(claves::config::idJugador, "123456")));
}

void nombreClubPropio::onHttp(const platform::HttpEvent& e) {
  if (e.id != peticion_) return;
  // Done before the checks, so a failed or unusable reply ends the object too, with no retry.
  destroy();
  std::string cuerpo = e.body;
  if (e.status != 0 || cuerpo.find('|') == std::string::npos) return;
  std::string equipo;
  {
    LectorRegistros r(cuerpo, protocol::find("descargarCamiseta"));
    equipo = r.texto("nombre");
  }
  if (equipo.empty()) return;
  {
    // Saved as well as marked: if the table has not arrived yet, atenderRespuesta finds the name
    // here later.
    Guardado gd(j.s.ini);
    gd.escribir(claves::config::equipo, equipo);
  }
  marcarFilaPropia(j, equipo);
}

void descargarClasif::dibujar() {
  if (descarga != 2) return;
  // The place column has no heading; the others head their row columns.
  static constexpr const char* kCabeceras[] = {"EQUIPO", "J", "G", "E", "P", "GF", "GC", "PTOS"};
  centrarTexto(canvas());
  for (int i = 0; i < 8; ++i) {
    // The index is shifted by one to skip the place column: "EQUIPO" uses column 1, at offset 180,
    // and "PTOS" column 8, at 640.
    textoColor(canvas(), kFilaX + barraClasifCartas::kColumna[i + 1], kCabeceraY, 2, kCabeceras[i],
               platform::kWhite, platform::kBlack, kFont5);
  }
}

}  // namespace game
