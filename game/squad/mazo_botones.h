#pragma once
#include "game/shell/boton.h"
#include "game/squad/mazo_carta.h"

namespace game {

class descargarMazo1;
class panelMenuInfo;

// The marker over the selected list card. It only shows where the selection
// is; the price tag of a card looks at where it stands.
class graficoEstela : public Objeto {
 public:
  explicit graficoEstela(Juego& j);
};

// The page buttons. Paging works at any time: while the squad loads and under
// the lineup notice.
class botonPagina : public BotonPush {
 public:
  botonPagina(Juego& j, std::string imagen, int paso);
  void onLinked() override;
  void accion() override;

 private:
  descargarMazo1* control_ = nullptr;
  int paso_;  // -1 left, +1 right
};

class botonMazoIzq : public botonPagina {
 public:
  explicit botonMazoIzq(Juego& j) : botonPagina(j, "Spr_flechaIzq", -1) {}
};

class botonMazoDer : public botonPagina {
 public:
  explicit botonMazoDer(Juego& j) : botonPagina(j, "Spr_flechaDer", +1) {}
};

// The two buttons beside the selected card. `objetivo` is the indice of the
// card they act on, or -1; they act only while it is still a list card of the
// squad, so a stale target (sold, or gone into the lineup in the meantime)
// can never be sold or added twice.
class botonSeleccion : public BotonPush {
 public:
  using BotonPush::BotonPush;
  void onLinked() override;
  void onCreate() override;
  bool condicion() const override;

  int objetivo = -1;

 protected:
  cartaJugadorMazo* carta() const;
  descargarMazo1* control_ = nullptr;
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
  void onLinked() override;
  void accion() override;

 private:
  panelMenuInfo* panel_ = nullptr;
};

}  // namespace game
