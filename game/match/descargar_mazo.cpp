#include "game/match/descargar_mazo.h"

#include "game/match/carta_jugador.h"
#include "game/match/carta_objetivo.h"
#include "game/match/disposicion.h"
#include "game/match/tablero.h"
#include "game/net/indice.h"
#include "game/shell/guardado.h"
#include "game/shell/paleta.h"
#include "game/shell/redondeo.h"

namespace game {

namespace {
constexpr const EntradaIndice& kFila = fila("descargarMazo");

camisetaPartido leerCamiseta(Guardado& s, const claves::ClaveNumero& d, const claves::ClaveNumero& c1,
                             const claves::ClaveNumero& c2) {
  camisetaPartido c;
  c.tipoD = static_cast<int>(s.numero(d, 0));
  c.c1 = devuelveColorIndice(static_cast<int>(s.numero(c1, 0)));
  c.c2 = devuelveColorIndice(static_cast<int>(s.numero(c2, 0)));
  return c;
}
}  // namespace

descargarMazo::descargarMazo(Juego& j) : Controlador(j, std::string(kFila.nombre), kFila.limite) {}

void descargarMazo::onCreate() {
  g().seleccionada = 0;
  static_cast<Partido&>(*this) = Partido{};
  std::string idPartido;
  {
    Guardado s(j.s.ini);
    idPartido = s.texto(claves::config::idPartido, "1");
    camiseta1 = leerCamiseta(s, claves::config::d1, claves::config::c1, claves::config::c2);
    camiseta2 = leerCamiseta(s, claves::versus::d1, claves::versus::c1, claves::versus::c2);
    dinero = redondear64(s.numero(claves::config::dinero, 0));
    exper = redondear64(s.numero(claves::config::exp, 0));
  }
  enviar(Consulta().texto("idPartido", idPartido));
}

void descargarMazo::atenderRespuesta() {
  LectorRegistros l = lector();
  const int tiempo = g().tiempo;
  for (int i = 1; i <= 11; ++i) {
    const int nivel = l.entero("nivel");
    const int forma = l.entero("forma");
    std::string nombre = l.texto("nombre");
    const int pos = l.entero("pos");
    const int clima = l.entero("clima");
    auto* c = j.crear<cartaJugador>(disposicion::kFueraX, disposicion::kManoY);
    c->imageIndex = static_cast<float>(pos - 1);
    c->pos = pos;
    c->indice = i;
    c->nombre = std::move(nombre);
    c->clima = clima;
    c->forma = c->formaMax = forma;
    c->nivelMax = clima == tiempo ? 2 * nivel : nivel;
    c->nivel = nivelInicial(nivel, forma, clima, tiempo);
    c->tipoD = camiseta1.tipoD;
    c->c1 = camiseta1.c1;
    c->c2 = camiseta1.c2;
  }
  cambiarCartasPos(j, 1);

  for (int i = 1; i <= 11; ++i) {
    const int nivel = l.entero("nivel");
    forma2[i] = l.entero("forma");
    nombre2[i] = l.texto("nombre");
    pos2[i] = l.entero("pos");
    clima2[i] = l.entero("clima");
    nivel2[i] = nivelInicial(nivel, forma2[i], clima2[i], tiempo);
    expulsado2[i] = 0;
    formaMax2[i] = forma2[i];
    nivelMax2[i] = nivel2[i];
  }

  j.crear<botonPelota>(disposicion::kPelotaX, disposicion::kPelotaY);

  for (int n = 1; n <= 4; ++n) {
    if (cartaObjetivo* o = buscarCartaObjetivo(j, n)) {
      const camisetaPartido& c = o->delJugador() ? camiseta1 : camiseta2;
      o->tipoD = c.tipoD;
      o->c1 = c.c1;
      o->c2 = c.c2;
    }
  }
}

}  // namespace game
