#pragma once
#include "game/shell/globales.h"
#include "game/squad/mazo.h"

namespace game {

// The lineup counts as the squad screen shows them: the shared values totalp,
// totald, totalm and totaldl, which the lineup layout writes (one frame after
// a change) and the counter and the exit button read.
inline Cuentas cuentasMostradas(const Globales& g) {
  return {g.totalp, g.totald, g.totalm, g.totaldl};
}
inline void publicar(Globales& g, const Cuentas& c) {
  g.totalp = c.totalp;
  g.totald = c.totald;
  g.totalm = c.totalm;
  g.totaldl = c.totaldl;
}
inline bool alineacionValida(const Globales& g) { return alineacionValida(cuentasMostradas(g)); }

}  // namespace game
