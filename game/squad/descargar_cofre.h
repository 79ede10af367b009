#pragma once
#include <cstdint>
#include <string>

#include "game/net/controlador.h"

namespace game {

// The chest opening: asks the server for the card of the chest just bought and
// reveals it at the screen's centre with the summon animation.
class descargarCofre : public Controlador {
 public:
  explicit descargarCofre(Juego& j);
  void onCreate() override;

  int nMin = 5;
  int nMax = 5;
  // The balance after paying, not a price: the server stores it as the coins.
  std::int64_t precio = 100;

 protected:
  void atenderRespuesta() override;
  // A purchase the server refuses (coins short of the price as it holds
  // them, a full squad) charged nothing there: back to the menu, where the
  // next start or match brings the server's balance.
  AnteRechazo anteRechazo() const override { return AnteRechazo::AlMenu; }
};

}  // namespace game
