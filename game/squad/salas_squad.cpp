#include <iterator>
#include <string>

#include "game/shell/botones_salida.h"
#include "game/shell/fondo.h"
#include "game/shell/juego.h"
#include "game/shell/panel_menu_info.h"
#include "game/shell/salas.h"
#include "game/squad/boton_cofre.h"
#include "game/squad/boton_nombre.h"
#include "game/squad/boton_salir_camiseta.h"
#include "game/squad/camiseta_editar.h"
#include "game/squad/descargar_camiseta.h"
#include "game/squad/descargar_cofre.h"
#include "protocol/chests.h"

namespace game {

namespace {

constexpr float kCentroX = platform::kScreenWidth / 2.0f;
constexpr float kCentroY = platform::kScreenHeight / 2.0f;
// The way out stands bottom right on every screen of the shop and the editor.
constexpr float kSalirX = 960, kSalirY = 704;

void ponerFondo(Juego& j) { j.crear<fondo>(kCentroX, kCentroY, "Spr_fondo"); }

struct Cofre {
  float x, y;
};

// Two rows like a shop shelf: the four cheaper chests above, the three dearest
// below, each with room under it for its level range. Prices and ranges are
// the shop's (protocol/chests.h), in the same order.
constexpr Cofre kCofres[] = {
    {152, 230}, {392, 230}, {632, 230}, {872, 230}, {272, 490}, {512, 490}, {752, 490},
};
static_assert(std::size(kCofres) == std::size(protocol::kChests));

}  // namespace

void poblar_r_gestionMazo(Juego& j) {
  void montarGestionMazo(Juego&);  // beside the squad screen's objects, mazo_salas.cpp
  montarGestionMazo(j);
}
void poblar_r_guardarMazo(Juego& j) {
  void montarGuardarMazo(Juego&);  // mazo_salas.cpp
  montarGuardarMazo(j);
}
void poblar_r_cofres(Juego& j) {
  ponerFondo(j);
  j.crear<panelMenuInfo>(68, 40);
  int n = 0;
  for (std::size_t i = 0; i < std::size(kCofres); ++i) {
    const Cofre& c = kCofres[i];
    const protocol::Chest& cofre = protocol::kChests[i];
    ++n;
    botonCofre* b = j.crear<botonCofre>(c.x, c.y, "Spr_cofre" + std::to_string(n));
    b->precio = static_cast<int>(cofre.price);
    b->nMin = cofre.minLevel;
    b->nMax = cofre.maxLevel;
  }
  j.crear<botonSalir>(kSalirX, kSalirY);
}

void poblar_r_abrirCofre(Juego& j) {
  ponerFondo(j);
  j.crear<descargarCofre>(kCentroX, kCentroY);
  j.crear<botonSalir>(kSalirX, kSalirY);
}

void poblar_r_camisetas(Juego& j) {
  ponerFondo(j);
  j.crear<descargarCamiseta>(kCentroX, kCentroY);
  // The two swatches flank the shirt they colour; the name sits below it.
  j.crear<camisetaEditar>(kCentroX, 320);
  j.crear<pintura1camiseta>(kCentroX - 230, 320);
  j.crear<pintura2camiseta>(kCentroX + 230, 320);
  j.crear<botonNombre>(kCentroX, 540);
  j.crear<botonSalirCamiseta>(kSalirX, kSalirY);
}

void poblar_r_guardarCamiseta(Juego& j) {
  ponerFondo(j);
  j.crear<guardarCamiseta>(kCentroX, kCentroY);
}

}  // namespace game
