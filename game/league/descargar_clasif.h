#pragma once
#include <string>

#include "game/net/controlador.h"

namespace game {

// The league table screen's controller: fetches the table, makes one row per
// club in the order the server sends them, and from then on draws the column
// headings. The client ranks nothing itself.
class descargarClasif : public Controlador {
 public:
  explicit descargarClasif(Juego& j);
  void onCreate() override;

  static constexpr float kFilaX = 30;
  static constexpr float kCabeceraY = 15;
  static constexpr float kAltoFila = 30;

 protected:
  void atenderRespuesta() override;
  void dibujar() override;

 private:
  std::string equipo_;  // the player's club name as last known this run; its row stands out
};

}  // namespace game
