#pragma once
#include <functional>
#include <string>

#include "game/shell/fuentes.h"
#include "game/shell/juego.h"

namespace game {

// The push button every clickable button of the game shares: a press only shows
// the pressed look; a release anywhere counts when the button looks pressed, its
// condition holds and a 64x64 square around the pointer touches its box.
class BotonPush : public Objeto {
 public:
  BotonPush(Juego& j, std::string imagen, std::string sonido = {});

  void onCreate() override;
  void onPress() override;
  void onRelease() override;
  void onLeave() override;
  void onDraw() override;

  virtual bool condicion() const { return true; }
  virtual void accion() = 0;

  bool pulsado() const { return imageIndex >= 1; }

  std::string sonido;    // played with the action; empty for none
  std::string etiqueta;  // drawn centred on the button when not empty
  platform::Color colorEtiqueta = platform::kWhite;
  platform::Color contornoEtiqueta = platform::kBlack;
  int fuenteEtiqueta = kFont2;
};

// A push button whose action is given when it is made.
class BotonSimple : public BotonPush {
 public:
  BotonSimple(Juego& j, std::string imagen, std::string sonido, std::function<void(Juego&)> accion)
      : BotonPush(j, std::move(imagen), std::move(sonido)), accion_(std::move(accion)) {}
  void accion() override { accion_(j); }

 private:
  std::function<void(Juego&)> accion_;
};

}  // namespace game
