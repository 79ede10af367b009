#include "game/squad/mazo_guardar.h"

#include <string>

#include "game/shell/guardado.h"
#include "game/shell/redondeo.h"

namespace game {

namespace {
// "TOT" is only ever written by the squad screen, as a count of cards; a
// damaged file must not send the loop off towards billions.
constexpr int kMaxCartas = 10000;
}  // namespace

guardarMazo::guardarMazo(Juego& j) : Controlador(j, fila("guardarMazo")) {}

Consulta consultaGuardarMazo(platform::IniStore& ini) {
  Guardado gd(ini);
  const std::string idJugador = gd.texto(claves::config::idJugador, "123456");
  const double total = gd.numero(claves::mazo::TOT, 0);
  const double dinero = gd.numero(claves::config::dinero, 0);
  Consulta q;
  q.texto("idJugador", idJugador);
  const int cartas = total > 0 ? redondear(total < kMaxCartas ? total : kMaxCartas) : 0;
  for (int n = 1; n <= cartas; ++n) {
    const std::string num = std::to_string(n);
    q.numero("c" + num, redondear64(gd.numero(claves::seccion::MAZO, claves::mazo::cartaN(n), 0)));
    q.numero("e" + num, redondear64(gd.numero(claves::seccion::MAZO, claves::mazo::estadoN(n), 0)));
  }
  // The count of cards listed, which is what "total" tells the server.
  q.numero("dinero", redondear64(dinero)).numero("total", cartas);
  return q;
}

void guardarMazo::onCreate() { enviarConTraza(consultaGuardarMazo(j.s.ini)); }

void guardarMazo::atenderRespuesta() { j.irA(r_menu); }

}  // namespace game
