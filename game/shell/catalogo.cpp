#include "game/shell/juego.h"
#include "game/shell/salas.h"

namespace game {

namespace {
constexpr FilaCatalogo kCatalogo[] = {
    {r_inicio, "r_inicio", poblar_r_inicio},
    {r_facebook, "r_facebook", poblar_r_facebook},
    {r_sinFacebook, "r_sinFacebook", poblar_r_sinFacebook},
    {r_conFacebook, "r_conFacebook", poblar_r_conFacebook},
    {r_menu, "r_menu", poblar_r_menu},
    {r_versus, "r_versus", poblar_r_versus},
    {r_juegoCartas, "r_juegoCartas", poblar_r_juegoCartas},
    {r_analisis, "r_analisis", poblar_r_analisis},
    {r_finalizarPartido, "r_finalizarPartido", poblar_r_finalizarPartido},
    {r_gestionMazo, "r_gestionMazo", poblar_r_gestionMazo},
    {r_guardarMazo, "r_guardarMazo", poblar_r_guardarMazo},
    {r_cofres, "r_cofres", poblar_r_cofres},
    {r_abrirCofre, "r_abrirCofre", poblar_r_abrirCofre},
    {r_camisetas, "r_camisetas", poblar_r_camisetas},
    {r_guardarCamiseta, "r_guardarCamiseta", poblar_r_guardarCamiseta},
    {r_clasificacion, "r_clasificacion", poblar_r_clasificacion},
    {r_partidosCasa, "r_partidosCasa", poblar_r_partidosCasa},
    {r_partidosFuera, "r_partidosFuera", poblar_r_partidosFuera},
};
static_assert(sizeof(kCatalogo) / sizeof(kCatalogo[0]) == kNumSalas);
}  // namespace

const FilaCatalogo& catalogo(Sala s) { return kCatalogo[s]; }

std::string_view nombreSala(int s) {
  if (s < 0 || s >= kNumSalas) return "?";
  return kCatalogo[s].nombre;
}

}  // namespace game
