#pragma once
#include "game/shell/cara_carta.h"
#include "game/shell/juego.h"

namespace game {

// One card of the squad screen. A list card (estado 0) lies in the paged row
// at the bottom at full size; a lineup card (estado 1) lies in its position
// group above, at half size. `indice` is the card's place in the reply, from 0.
class cartaJugadorMazo : public Objeto, public Carta {
 public:
  explicit cartaJugadorMazo(Juego& j);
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
  void vender();

  // A lineup change whose layout is still to come (it runs one frame later).
  bool cambioPendiente() const { return alarm[kAlarmaOrden] > 0; }

  // Full-size or half-size background, which is also the card's pressable area.
  void fondoCompleto();
  void fondoMitad();

 private:
  static constexpr int kAlarmaOrden = 0;
  static constexpr int kAlarmaInvocar = 1;

  void seleccionar();
  void sacarDeAlineacion();
  bool tapadaPorOtra() const;
};

// Whether the squad has been built and the screen's controls may act on it.
bool mazoConstruido(const Juego& j);
// Whether the lineup notice is up; card controls are dead under it.
bool avisoAlineacion(const Juego& j);

}  // namespace game
