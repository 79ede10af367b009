#include "game/account/verificar_identidad.h"

#include "game/shell/guardado.h"
#include "game/shell/redondeo.h"

namespace game {

std::string generarIdJugador(platform::Random& azar, platform::Clock& reloj) {
  // Drawn before the clock is read, as the id reads left to right.
  const int inicio = redondear(azar.real(10, 98));
  const platform::LocalTime t = reloj.now();
  std::string id = std::to_string(inicio);
  for (int parte : {t.day, t.month, t.year, t.hour, t.minute, t.second})
    id += std::to_string(parte);
  return id;
}

bool idJugadorValido(std::string_view id) {
  if (id.empty() || id.size() > 20) return false;
  bool cero = true;
  for (char c : id) {
    if (c < '0' || c > '9') return false;
    if (c != '0') cero = false;
  }
  return !cero;
}

verificarIdentidad::verificarIdentidad(Juego& j)
    : verificarIdentidad(j, fila("verificarIdentidad"), true) {}

verificarIdentidad::verificarIdentidad(Juego& j, const EntradaIndice& f, bool ofreceFacebook)
    : Controlador(j, f, Espera::AlturaPropia), ofreceFacebook_(ofreceFacebook) {}

verificarIdentidadSF::verificarIdentidadSF(Juego& j)
    : verificarIdentidad(j, fila("verificarIdentidadSF"), false) {}

void verificarIdentidad::onCreate() {
  {
    Guardado s(j.s.ini);
    idJugador = s.texto(claves::config::idJugador, "0");
    fb = s.numero(claves::config::fb, 0);
  }
  // Everything an earlier run left behind goes; only the id and the flag carry over.
  if (j.s.ini.exists(kArchivoGuardado)) j.s.ini.remove(kArchivoGuardado);
  if (!idJugadorValido(idJugador)) nuevoId();
  {
    Guardado s(j.s.ini);
    s.escribir(claves::config::idJugador, idJugador);
    s.escribir(claves::config::fb, fb);
  }
  if (ofreceFacebook_ && fb == 0) {
    j.irA(r_facebook);
    return;
  }
  enviar(Consulta().texto("idJugador", idJugador));
}

void verificarIdentidad::nuevoId() {
  // The menu reseeds only later; without this every device would draw the same
  // two first digits from the start-up seed, and players starting in the same
  // second would share an id.
  azar().randomize();
  idJugador = generarIdJugador(azar(), j.s.clock);
}

void verificarIdentidad::atenderRechazo() {
  renovado_ = true;
  nuevoId();
  {
    Guardado s(j.s.ini);
    s.escribir(claves::config::idJugador, idJugador);
  }
  enviar(Consulta().texto("idJugador", idJugador));
}

void verificarIdentidad::atenderRespuesta() {
  LectorRegistros r = lector();
  const double d1 = r.numero("d1"), c1 = r.numero("c1"), c2 = r.numero("c2");
  const double nivel = r.numero("nivel"), exp = r.numero("exp"), dinero = r.numero("dinero");
  {
    Guardado s(j.s.ini);
    s.escribir(claves::config::d1, d1);
    s.escribir(claves::config::c1, c1);
    s.escribir(claves::config::c2, c2);
    s.escribir(claves::config::exp, exp);
    s.escribir(claves::config::dinero, dinero);
    s.escribir(claves::config::nivel, nivel);
  }
  j.irA(r_menu);
}

}  // namespace game
