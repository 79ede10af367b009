#pragma once
#include "game/net/controlador.h"
#include "game/shell/camiseta.h"
#include "game/squad/mazo.h"

namespace game {

class botonMazoAnyadir;
class botonMazoEliminar;
class graficoEstela;

// The squad screen's controller: fetches the squad into its Mazo, makes one
// card per record and, once the squad is built (descarga 2), draws the lineup
// counter. It lays the cards out from the Mazo; the cards and the buttons are
// its views and inputs.
class descargarMazo1 : public Controlador {
 public:
  explicit descargarMazo1(Juego& j);
  void onLinked() override;
  void onCreate() override;

  Mazo mazo;
  int registros = 0;  // card records read so far
  // The player's shirt, resolved once: every card wears it.
  Camiseta camiseta;

  bool construido() const { return descarga == 2; }
  // The lineup notice is up from the refused exit until the screen restarts;
  // card controls are dead under it.
  bool avisoAlineacion() const { return aviso_; }
  void mostrarAviso();

  // List layout: parks the selection marker and its buttons, lowers every list
  // card and puts the cards of page `listado` in the row's columns, the rest off
  // the screen.
  void ordenarCartasMazo();
  // Lineup layout and counts: every lineup card to its position group, the
  // counts into totalp, totald, totalm and totaldl.
  void ordenarMazoConvocado();

 protected:
  void atenderRespuesta() override;
  void dibujar() override;

 private:
  graficoEstela* estela_ = nullptr;
  botonMazoEliminar* eliminar_ = nullptr;
  botonMazoAnyadir* anyadir_ = nullptr;
  bool aviso_ = false;
};

// Whether the squad screen's squad has been built; false on any other screen.
bool mazoConstruido(const Juego& j);

}  // namespace game
