#include "game/squad/mazo_orden.h"

#include "game/squad/mazo_botones.h"
#include "game/squad/mazo_carta.h"
#include "game/squad/mazo_descargar.h"
#include "game/squad/mazo_disposicion.h"

namespace game {

namespace {
// Where each position group of the lineup lies, by position code.
struct Grupo {
  float fila, inicio;
};
constexpr Grupo kGrupos[5] = {
    {0, 0},
    {mazo::kFilaArriba, mazo::kInicioIzq},
    {mazo::kFilaAbajo, mazo::kInicioIzq},
    {mazo::kFilaArriba, mazo::kInicioDer},
    {mazo::kFilaAbajo, mazo::kInicioDer},
};
}  // namespace

void descargarMazo1::ordenarCartasMazo() {
  estela_->x = eliminar_->x = anyadir_->x = mazo::kAparcado;
  const std::vector<int> columnas = columnasDeLista(mazo, g().listado);
  for (cartaJugadorMazo* c : j.eng.all<cartaJugadorMazo>()) {
    const int columna = columnas.at(static_cast<std::size_t>(c->indice));
    if (columna == kNoEnLista) continue;
    c->subir = 0;
    c->fondoCompleto();
    c->depth = mazo::kCapaDelante;
    // Only x moves: the card sinks back to its rest line by itself.
    c->x = columna == kFueraDePagina ? mazo::kFueraLista : mazo::kColumnas[columna];
  }
}

void descargarMazo1::ordenarMazoConvocado() {
  publicar(g(), contar(mazo));
  const std::vector<Puesto> puestos = puestosDeAlineacion(mazo);
  for (cartaJugadorMazo* c : j.eng.all<cartaJugadorMazo>()) {
    if (!mazo.deAlineacion(c->indice)) continue;
    c->depth = mazo::kCapaDetras;
    c->fondoMitad();
    trace(c->nombre);
    const Puesto p = puestos.at(static_cast<std::size_t>(c->indice));
    if (p.grupo == 0) continue;  // an unknown position is neither moved nor counted
    const Grupo& grupo = kGrupos[p.grupo];
    c->x = grupo.inicio + mazo::kPasoAlineacion * static_cast<float>(p.orden);
    c->y = grupo.fila;
  }
}

}  // namespace game
