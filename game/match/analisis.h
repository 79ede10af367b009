#pragma once
#include <cstdint>

#include "game/shell/boton.h"
#include "game/shell/juego.h"

namespace game {

class panelMenuInfo;

// The reckoning of a match. Its position is the experience bar's centre.
// Everything is computed and saved in the frame the screen opens; the screen
// then reveals it line by line and fills the bar.
class mostrarAnalisis : public Objeto {
 public:
  explicit mostrarAnalisis(Juego& j);
  void onLinked() override;
  void onCreate() override;
  void onStep() override;
  void onDraw() override;

  std::int64_t exper = 0;   // before the reward; during the fill, the experience shown
  std::int64_t dinero = 0;  // before the reward
  int nivel = 1;            // before the reward
  int ataque = 0, defensa = 0;
  int gf = 0, gc = 0;
  int imbatido = 0;  // 1 when the player conceded no goal
  int goleada = 0;   // 1 with five goals or more
  int resul = 0;     // 0 win, 1 draw, 2 loss
  int prima = 0;
  int valoracion = 0;
  std::int64_t maxExper = 0;
  std::int64_t totalExper = 0;  // the gain; during the fill, the part not yet shown
  int fase = 0;
  int contador = 0;

  static constexpr int kFramesFase = 20;
  static constexpr int kUltimaFase = 6;
  static constexpr int kPasoRelleno = 10;

  // Where the screen stands, from the bar's centre.
  static constexpr float kColumnaDefensa = -288, kColumnaAtaque = -4, kColumnaResultado = 280;
  static constexpr float kAlturaTitulos = -440, kAlturaLinea1 = -350, kAlturaLinea2 = -290;
  static constexpr float kAlturaTrofeo = -320, kAlturaEstrellas = -190;
  static constexpr float kAlturaPanel = -300;
  static constexpr float kAnchoBarra = 600;  // the bar art's width

 private:
  panelMenuInfo* panel_ = nullptr;  // the screen's balance, which the fill counts up
  void calcular();
  void subirResultado();
  void revelar();
  void rellenar();
  void chispas(int cuantas, float cx, float cy, platform::Color hasta, bool grandes);
  float bordeRelleno() const;
  double fraccion() const;
};

// Leaves the analysis for the result upload; it works at any time.
class botonSalirAnalisis : public BotonPush {
 public:
  explicit botonSalirAnalisis(Juego& j) : BotonPush(j, "Spr_botonSalir") {}
  void accion() override { j.irA(r_finalizarPartido); }
};

}  // namespace game
