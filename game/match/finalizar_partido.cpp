/*
 * Turns the saved result into one request and sends it as the controller is created. The query
 * comes from a free function that needs only the save store, and any accepted reply leads straight
 * to r_menu without a field being read.
 */
#include "game/match/finalizar_partido.h"

#include "game/net/indice.h"
#include "game/shell/guardado.h"
#include "game/shell/redondeo.h"

namespace game {

finalizarPartido::finalizarPartido(Juego& j) : Controlador(j, fila("finalizarPartido")) {}

Consulta consultaFinalizarPartido(platform::IniStore& ini) {
  Guardado s(ini);
  Consulta q;
  // The save must already hold the new totals, since nothing here adds goals or rewards to them.
  q.texto("idJugador", s.texto(claves::config::idJugador, "123456"))
      .numero("g1", redondear64(s.numero(claves::part::gf, 5)))
      .numero("g2", redondear64(s.numero(claves::part::gc, 2)))
      .numero("exp", redondear64(s.numero(claves::config::exp, 0)))
      .numero("resul", redondear64(s.numero(claves::part::resul, 0)))
      .numero("nivel", redondear64(s.numero(claves::config::nivel, 0)))
      .numero("dinero", redondear64(s.numero(claves::config::dinero, 0)))
      .numero("aumento", redondear64(s.numero(claves::part::aumento, 0)));
  return q;
}

void finalizarPartido::onCreate() { enviar(consultaFinalizarPartido(j.s.ini)); }

void finalizarPartido::atenderRespuesta() { j.irA(r_menu); }

}  // namespace game
