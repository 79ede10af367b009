#pragma once
#include "game/shell/boton.h"
#include "game/squad/mazo_carta.h"

namespace game {

// The marker over the selected list card. It only shows where the selection
// is; the price tag of a card looks at where it stands.
class graficoEstela : public Objeto {
 public:
  explicit graficoEstela(Juego& j);
};

// Paging works at any time: while the squad loads and under the lineup notice.
class botonMazoIzq : public BotonPush {
 public:
  explicit botonMazoIzq(Juego& j) : BotonPush(j, "Spr_flechaIzq", "sonidoBien") {}
  void accion() override;
};

class botonMazoDer : public BotonPush {
 public:
  explicit botonMazoDer(Juego& j) : BotonPush(j, "Spr_flechaDer", "sonidoBien") {}
  void accion() override;
};

// The two buttons beside the selected card. `objetivo` is the indice of the
// card they act on, or -1; they act only while it is still a list card on the
// screen, so a stale target (sold, or gone into the lineup in the meantime)
// can never be sold or added twice.
class botonSeleccion : public BotonPush {
 public:
  using BotonPush::BotonPush;
  void onCreate() override;
  bool condicion() const override;

  int objetivo = -1;

 protected:
  cartaJugadorMazo* carta() const;
};

class botonMazoAnyadir : public botonSeleccion {
 public:
  explicit botonMazoAnyadir(Juego& j) : botonSeleccion(j, "Spr_botonMazoAnyadir", "sonidoCarta") {}
  void accion() override;
};

class botonMazoEliminar : public botonSeleccion {
 public:
  explicit botonMazoEliminar(Juego& j)
      : botonSeleccion(j, "Spr_botonMazoEliminar", "sonidoDinero") {}
  void accion() override;
};

}  // namespace game
