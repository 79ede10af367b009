#pragma once
#include "game/shell/cara_carta.h"
#include "game/shell/juego.h"

namespace game {

class botonMazoAnyadir;
class botonMazoEliminar;
class descargarMazo1;
class graficoEstela;

// One card of the squad screen: shows its card of the controller's Mazo and
// takes the presses on it. A list card (estado 0) lies in the paged row at the
// bottom at full size; a lineup card (estado 1) lies in its position group
// above, at half size. `indice` is the card's place in the reply, from 0.
class cartaJugadorMazo : public Objeto, public Carta {
 public:
  explicit cartaJugadorMazo(Juego& j);
  void onLinked() override;
  void onCreate() override;
  void onStep() override;
  void onPress() override;
  void onAlarm(int n) override;
  void onDraw() override;

  int subir = 0;      // 1 while raised as the selected list card
  float yOrigen = 0;  // the list row it rests on
  int destruir = 0;   // 1 once sold; it goes in the same frame

  // What the add and sell buttons do to their target.
  void anyadir();
  void vender(std::int64_t& saldo);

  // A lineup change whose layout is still to come (it runs one frame later).
  bool cambioPendiente() const { return alarm[kAlarmaOrden] > 0; }

  // Full-size or half-size background, which is also the card's pressable area.
  void fondoCompleto();
  void fondoMitad();

 private:
  static constexpr int kAlarmaOrden = 0;
  static constexpr int kAlarmaInvocar = 1;

  descargarMazo1* control_ = nullptr;
  graficoEstela* estela_ = nullptr;
  botonMazoEliminar* eliminar_ = nullptr;
  botonMazoAnyadir* anyadir_ = nullptr;

  void mostrar();
  void seleccionar();
  void sacarDeAlineacion();
  bool tapadaPorOtra() const;
};

}  // namespace game
