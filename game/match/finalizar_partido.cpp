#include "game/match/finalizar_partido.h"

#include "game/net/indice.h"
#include "game/shell/guardado.h"

namespace game {

finalizarPartido::finalizarPartido(Juego& j) : Controlador(j, fila("finalizarPartido")) {}

void finalizarPartido::onCreate() {
  Consulta q;
  {
    Guardado s(j.s.ini);
    q.texto("idJugador", s.texto(claves::config::idJugador, "123456"))
        .numero("g1", s.numero(claves::part::gf, 5))
        .numero("g2", s.numero(claves::part::gc, 2))
        .numero("exp", s.numero(claves::config::exp, 0))
        .numero("resul", s.numero(claves::part::resul, 0))
        .numero("nivel", s.numero(claves::config::nivel, 0))
        .numero("dinero", s.numero(claves::config::dinero, 0))
        .numero("aumento", s.numero(claves::part::aumento, 0));
  }
  enviar(q);
}

void finalizarPartido::atenderRespuesta() { j.irA(r_menu); }

}  // namespace game
