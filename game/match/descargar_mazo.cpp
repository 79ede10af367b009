#include "game/match/descargar_mazo.h"

#include "game/match/carta_jugador.h"
#include "game/match/carta_objetivo.h"
#include "game/match/disposicion.h"
#include "game/match/tablero.h"
#include "game/net/indice.h"
#include "game/shell/camiseta.h"
#include "game/shell/guardado.h"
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
  // The match's weather, before anything can read it: a rounded uniform draw,
  // so clear and snow come up half as often as rain and cloud.
  g().tiempo = redondear(azar().real(0, 3));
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
    cargarPropia(*this, i, leerCarta(l), tiempo);
    auto* c = j.crear<cartaJugador>(disposicion::kFueraX, disposicion::kManoY, *this, i);
    c->imageIndex = static_cast<float>(c->pos - 1);
  }
  mostrarMano(1);

  for (int i = 1; i <= 11; ++i) cargarRival(*this, i, leerCarta(l), tiempo);

  pelota_ = j.crear<botonPelota>(disposicion::kPelotaX, disposicion::kPelotaY, *this);

  for (int n = 1; n <= 4; ++n)
    mesa[static_cast<std::size_t>(n)].vestir(n <= 2 ? camiseta1 : camiseta2);
}

void descargarMazo::mostrarMano(int pedida) {
  std::vector<cartaJugador*> cartas = j.eng.all<cartaJugador>();
  if (cartas.empty()) return;
  // Only a request outside the turn's positions moves the list button on.
  const int p = posicionMostrable(turno, pedida);
  if (p != pedida) posMano = p;
  for (cartaJugador* c : cartas) {
    c->subir = 0;
    c->x = disposicion::kFueraX;
  }
  g().seleccionada = 0;
  int hueco = 0;
  for (int i : cartasDeMano(*this, p))
    for (cartaJugador* c : cartas)
      if (c->indice == i)
        c->x = disposicion::kManoX + disposicion::kManoPaso * static_cast<float>(hueco++);
}

}  // namespace game
