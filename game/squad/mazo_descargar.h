#pragma once
#include "game/net/controlador.h"
#include "game/shell/camiseta.h"

namespace game {

// The squad screen's controller: fetches the squad, makes one card per record
// and, once the squad is built (descarga 2), draws the lineup counter.
class descargarMazo1 : public Controlador {
 public:
  explicit descargarMazo1(Juego& j);
  void onCreate() override;

  int registros = 0;  // card records read so far
  // The player's shirt, resolved once: every card wears it.
  Camiseta camiseta;

 protected:
  void atenderRespuesta() override;
  void dibujar() override;
};

}  // namespace game
