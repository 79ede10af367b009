/*
 * Reads both stored ids on creation and sends them in one query; once the answer arrives, the
 * stored player id is overwritten before the room changes, so the next room finds the new one.
 */
#include "game/account/comprobar_facebook.h"

#include "game/shell/guardado.h"

namespace game {

comprobarFacebook::comprobarFacebook(Juego& j)
    : Controlador(j, fila("comprobarFacebook"), Espera::AlturaPropia) {}

void comprobarFacebook::onCreate() {
  {
    Guardado s(j.s.ini);
    idJugador = s.texto(claves::config::idJugador, "0");
    idJugadorFB = s.texto(claves::config::idJugadorFB, "0");
  }
  enviar(Consulta().texto("idJugador", idJugador).texto("idJugadorFB", idJugadorFB));
}

void comprobarFacebook::atenderRespuesta() {
  {
    Guardado s(j.s.ini);
    s.escribir(claves::config::idJugador, idJugadorFB);
  }
  j.irA(r_inicio);
}

}  // namespace game
