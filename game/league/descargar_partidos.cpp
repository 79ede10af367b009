/*
 * Asks the server for a list of matches and makes one row for each record of the reply. onCreate
 * reads the player's id and shirt before it sends the request, so atenderRespuesta finds the shirt
 * ready in d1, c1 and c2.
 */
#include "game/league/descargar_partidos.h"

#include "game/league/barra_partidos.h"
#include "game/shell/camiseta.h"
#include "game/shell/guardado.h"
#include "game/shell/paleta.h"
#include "game/shell/redondeo.h"

namespace game {

descargarPartidos::descargarPartidos(Juego& j, const EntradaIndice& f, bool enCasa)
    : Controlador(j, f), enCasa_(enCasa) {}

void descargarPartidos::onCreate() {
  std::string idJugador;
  {
    Guardado gd(j.s.ini);
    idJugador = gd.texto(claves::config::idJugador, "123456");
    const Camiseta club = leerCamiseta(gd, claves::config::camisetaClub);
    d1 = club.tipoD, c1 = club.c1, c2 = club.c2;
  }
  enviar(Consulta().texto("idJugador", idJugador));
}

void descargarPartidos::atenderRespuesta() {
  LectorRegistros r = lector();
  int n = 0;
  while (r.quedaRegistro()) {
    // The counter rises before it is used, so the first row stands at 65 and the second at 130.
    barraPartidos* b = j.crear<barraPartidos>(kFilaX, kAltoFila * ++n);
    b->propio = enCasa_ ? 1 : 2;
    b->nombre1 = r.texto("local");
    b->nombre2 = r.texto("visitante");
    b->goles1 = r.numero("g1");
    b->goles2 = r.numero("g2");
    const int rd1 = r.entero("d1");
    const platform::Color rc1 = devuelveColorIndice(r.entero("c1"));
    const platform::Color rc2 = devuelveColorIndice(r.entero("c2"));
    // A record carries one shirt, the opponent's, and enCasa_ decides which side it goes on.
    if (enCasa_) {
      b->j1d1 = d1, b->j1c1 = c1, b->j1c2 = c2;
      b->j2d1 = rd1, b->j2c1 = rc1, b->j2c2 = rc2;
    } else {
      b->j1d1 = rd1, b->j1c1 = rc1, b->j1c2 = rc2;
      b->j2d1 = d1, b->j2c1 = c1, b->j2c2 = c2;
    }
  }
  destroy();
}

}  // namespace game
