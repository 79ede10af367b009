#pragma once
#include <string>

#include "game/net/controlador.h"

namespace game {

// The versus screen's controller: asks the server for a match, fills both
// shirt panels and the save file, and moves on to the match a second later.
class camisetaVersus;

class crearPartido : public Controlador {
 public:
  explicit crearPartido(Juego& j);
  void onLinked() override;
  void onCreate() override;
  void onAlarm(int n) override;

  static constexpr int kEsperaPartido = 60;

 protected:
  void atenderRespuesta() override;
  AnteRechazo anteRechazo() const override { return AnteRechazo::AlMenu; }

 private:
  camisetaVersus* propio_ = nullptr;  // the two panels of the screen
  camisetaVersus* rival_ = nullptr;
};

// One club on the versus screen.
class camisetaVersus : public Objeto {
 public:
  camisetaVersus(Juego& j, std::string esperando);
  void onCreate() override;
  void onDraw() override;

  int tipoDisenyo = 0;
  platform::Color color1{255, 255, 255};
  platform::Color color2{255, 255, 255};
  std::string nombre;
  std::string numero = "?";

  // The name plate of the panel art, less its inner border.
  static constexpr float kCajaNombre = 236;
};

// The "VS" between the two panels. It stands where the waiting spinner turns,
// so it lies behind the controller that draws it.
class emblemaVersus : public Objeto {
 public:
  explicit emblemaVersus(Juego& j) : Objeto(j) {
    sprite = "Spr_vs";
    depth = 10;
  }
};

// The player's club and the opponent's.
class camisetaVersus1 : public camisetaVersus {
 public:
  explicit camisetaVersus1(Juego& j) : camisetaVersus(j, "Cargando...") {}
};
class camisetaVersus2 : public camisetaVersus {
 public:
  explicit camisetaVersus2(Juego& j) : camisetaVersus(j, "Buscando...") {}
};

}  // namespace game
