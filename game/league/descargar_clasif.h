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
};

// Learns the player's club name for the table when this run does not know it
// yet (the start's identity reply carries none): it asks for the club's shirt,
// whose reply begins with the name, keeps the name in the save file and marks
// the row. Nothing waits for it; without a usable reply no row is marked.
class nombreClubPropio : public Objeto {
 public:
  explicit nombreClubPropio(Juego& j) : Objeto(j) {}
  void onCreate() override;
  void onHttp(const platform::HttpEvent& e) override;

 private:
  int peticion_ = -1;
};

// Marks the table's row of that name as the player's own.
void marcarFilaPropia(Juego& j, const std::string& equipo);

}  // namespace game
