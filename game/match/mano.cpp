#include <algorithm>

#include "game/match/carta_jugador.h"
#include "game/match/carta_objetivo.h"
#include "game/match/descargar_mazo.h"
#include "game/match/disposicion.h"
#include "game/match/tablero.h"

namespace game {

void cambiarCartasPos(Juego& j, int p) {
  std::vector<cartaJugador*> cartas = j.eng.all<cartaJugador>();
  if (cartas.empty()) return;
  const descargarMazo* m = j.buscar<descargarMazo>();
  botonListarPorteros* lista = j.buscar<botonListarPorteros>();
  const int turno = m ? m->turno : 1;
  // Only the turn's positions may show: defending turns keep to goalkeepers and
  // defenders, attacking turns to midfielders and forwards.
  if (!atacaJugador(turno) && p >= 3) {
    p = 1;
    if (lista) lista->pos = 1;
  } else if (atacaJugador(turno) && p <= 2) {
    p = 3;
    if (lista) lista->pos = 3;
  }
  for (cartaJugador* c : cartas) c->subir = 0;
  j.g.seleccionada = 0;
  std::stable_sort(cartas.begin(), cartas.end(),
                   [](const cartaJugador* a, const cartaJugador* b) { return a->indice < b->indice; });
  int hueco = 0;
  for (cartaJugador* c : cartas) {
    if (c->estado == 0 && c->destruir == 0 && c->pos == p) {
      c->x = disposicion::kManoX + disposicion::kManoPaso * static_cast<float>(hueco++);
    } else {
      c->x = disposicion::kFueraX;
    }
  }
}

bool mesaLista(Juego& j) {
  const cartaObjetivo* a = buscarCartaObjetivo(j, 1);
  const cartaObjetivo* b = buscarCartaObjetivo(j, 2);
  if (!a || !b) return false;
  if (a->nivel > 0 && b->nivel > 0) return true;
  const descargarMazo* m = j.buscar<descargarMazo>();
  if (!m || m->descarga != 2) return false;
  for (const cartaJugador* c : j.eng.all<cartaJugador>())
    if (c->estado == 0 && c->destruir == 0 && m->puedeJugar(c->pos)) return false;
  return true;
}

}  // namespace game
