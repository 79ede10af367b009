/*
 * Expands the screen list into a table in enum order, so a Sala indexes its own row; catalogo
 * itself checks no range.
 */
#include "game/shell/juego.h"
#include "game/shell/salas.h"

namespace game {

namespace {
#define CARTAS_SALA_FILA(s) {s, #s, poblar_##s},
constexpr FilaCatalogo kCatalogo[] = {CARTAS_SALAS(CARTAS_SALA_FILA)};
#undef CARTAS_SALA_FILA
}  // namespace

const FilaCatalogo& catalogo(Sala s) { return kCatalogo[s]; }

std::string_view nombreSala(int s) {
  if (s < 0 || s >= kNumSalas) return "?";
  return kCatalogo[s].nombre;
}

}  // namespace game
