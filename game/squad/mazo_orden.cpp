#include "game/squad/mazo_orden.h"

#include "game/squad/mazo_botones.h"
#include "game/squad/mazo_carta.h"
#include "game/squad/mazo_disposicion.h"

namespace game {

namespace {
template <class T>
void aparcar(Juego& j) {
  if (T* o = j.buscar<T>()) o->x = mazo::kAparcado;
}

// Where each position group of the lineup starts and which count it feeds,
// by position code.
struct Grupo {
  int Globales::*cuenta;
  float fila, inicio;
};
constexpr Grupo kGrupos[5] = {
    {nullptr, 0, 0},
    {&Globales::totalp, mazo::kFilaArriba, mazo::kInicioIzq},
    {&Globales::totald, mazo::kFilaAbajo, mazo::kInicioIzq},
    {&Globales::totalm, mazo::kFilaArriba, mazo::kInicioDer},
    {&Globales::totaldl, mazo::kFilaAbajo, mazo::kInicioDer},
};
}  // namespace

void ordenarCartasMazo(Juego& j) {
  aparcar<graficoEstela>(j);
  aparcar<botonMazoEliminar>(j);
  aparcar<botonMazoAnyadir>(j);

  const int primera = j.g.listado * mazo::kPorPagina;
  int numero = 0;
  for (cartaJugadorMazo* c : j.eng.all<cartaJugadorMazo>()) {
    if (c->estado == 1 || c->destruir == 1) continue;
    c->subir = 0;
    c->fondoCompleto();
    c->depth = mazo::kCapaDelante;
    const int columna = numero - primera;
    // Only x moves: the card sinks back to its rest line by itself.
    c->x = columna >= 0 && columna < mazo::kPorPagina ? mazo::kColumnas[columna] : mazo::kFueraLista;
    ++numero;
  }
}

void ordenarMazoConvocado(Juego& j) {
  Globales& g = j.g;
  g.totalp = g.totald = g.totalm = g.totaldl = 0;
  for (cartaJugadorMazo* c : j.eng.all<cartaJugadorMazo>()) {
    if (c->estado != 1 || c->destruir == 1) continue;
    c->depth = mazo::kCapaDetras;
    c->fondoMitad();
    j.s.log.trace(c->nombre);
    if (c->pos < 1 || c->pos > 4) continue;
    const Grupo& grupo = kGrupos[c->pos];
    int& cuenta = g.*grupo.cuenta;
    c->x = grupo.inicio + mazo::kPasoAlineacion * static_cast<float>(cuenta);
    c->y = grupo.fila;
    ++cuenta;
  }
}

bool alineacionValida(int totalp, int totald, int totalm, int totaldl) {
  return totalp + totald + totalm + totaldl == 11 && totalp == 1 && totald <= 5 && totalm <= 5 &&
         totaldl <= 5;
}

}  // namespace game
