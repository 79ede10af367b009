#include "game/match/descargar_mazo.h"

#include "game/match/carta_jugador.h"
#include "game/match/carta_objetivo.h"
#include "game/match/disposicion.h"
#include "game/match/tablero.h"
#include "game/net/indice.h"
#include "game/shell/guardado.h"
#include "game/shell/camiseta.h"
#include "game/shell/redondeo.h"

namespace game {

namespace {
constexpr const EntradaIndice& kFila = fila("descargarMazo");

// One card record of the match reply, its level as downloaded.
Carta leerCarta(LectorRegistros& l) {
  Carta c;
  c.nivel = l.entero("nivel");
  c.forma = l.entero("forma");
  c.nombre = l.texto("nombre");
  c.pos = l.entero("pos");
  c.clima = l.entero("clima");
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
    camiseta1 = leerCamiseta(s, claves::config::camisetaClub);
    camiseta2 = leerCamiseta(s, claves::versus::camisetaRival);
    dinero = redondear64(s.numero(claves::config::dinero, 0));
    exper = redondear64(s.numero(claves::config::exp, 0));
  }
  enviar(Consulta().texto("idPartido", idPartido));
}

void descargarMazo::atenderRespuesta() {
  LectorRegistros l = lector();
  const int tiempo = g().tiempo;
  for (int i = 1; i <= 11; ++i) {
    Carta k = leerCarta(l);
    k.indice = i;
    k.vestir(camiseta1);
    auto* c = j.crear<cartaJugador>(disposicion::kFueraX, disposicion::kManoY);
    c->imageIndex = static_cast<float>(k.pos - 1);
    c->formaMax = k.forma;
    c->nivelMax = k.clima == tiempo ? 2 * k.nivel : k.nivel;
    k.nivel = nivelInicial(k.nivel, k.forma, k.clima, tiempo);
    c->carta() = std::move(k);
  }
  cambiarCartasPos(j, 1);

  for (int i = 1; i <= 11; ++i) {
    Carta k = leerCarta(l);
    forma2[i] = k.forma;
    nombre2[i] = std::move(k.nombre);
    pos2[i] = k.pos;
    clima2[i] = k.clima;
    nivel2[i] = nivelInicial(k.nivel, k.forma, k.clima, tiempo);
    expulsado2[i] = 0;
    formaMax2[i] = forma2[i];
    nivelMax2[i] = nivel2[i];
  }

  j.crear<botonPelota>(disposicion::kPelotaX, disposicion::kPelotaY);

  for (int n = 1; n <= 4; ++n) {
    if (cartaObjetivo* o = buscarCartaObjetivo(j, n)) {
      o->vestir(o->delJugador() ? camiseta1 : camiseta2);
    }
  }
}

}  // namespace game
