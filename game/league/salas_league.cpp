#include "game/league/botones_partidos.h"
#include "game/league/descargar_clasif.h"
#include "game/league/descargar_partidos.h"
#include "game/shell/botones_salida.h"
#include "game/shell/fondo.h"
#include "game/shell/juego.h"
#include "game/shell/salas.h"

namespace game {

namespace {

constexpr float kCentroX = platform::kScreenWidth / 2.0f;
constexpr float kCentroY = platform::kScreenHeight / 2.0f;
// The lists run down from the top with no end fixed; the buttons stand in the
// column right of the table, and the way back bottom right.
constexpr float kBotonesX = 870;
constexpr float kSalirX = 960, kSalirY = 704;

void ponerFondo(Juego& j) { j.crear<fondo>(kCentroX, kCentroY, "Spr_fondo"); }

}  // namespace

void poblar_r_clasificacion(Juego& j) {
  ponerFondo(j);
  j.crear<descargarClasif>(kCentroX, kCentroY);
  j.crear<nombreClubPropio>(kCentroX, kCentroY);
  j.crear<partidosCasa>(kBotonesX, 120);
  j.crear<partidosFuera>(kBotonesX, 220);
  j.crear<botonSalir>(kSalirX, kSalirY);
}

void poblar_r_partidosCasa(Juego& j) {
  ponerFondo(j);
  j.crear<descargarCasa>(kCentroX, kCentroY);
  j.crear<botonSalirClasif>(kSalirX, kSalirY);
}

void poblar_r_partidosFuera(Juego& j) {
  ponerFondo(j);
  j.crear<descargarFuera>(kCentroX, kCentroY);
  j.crear<botonSalirClasif>(kSalirX, kSalirY);
}

}  // namespace game
