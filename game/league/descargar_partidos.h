#pragma once
#include "game/net/controlador.h"
#include "platform/types.h"

namespace game {

// A results list's controller: fetches the list, makes one row per match in
// reply order with the player's own shirt on the player's side, and goes.
class descargarPartidos : public Controlador {
 public:
  void onCreate() override;

  // The player's own shirt, from the save file.
  int d1 = 0;
  platform::Color c1{}, c2{};

  static constexpr float kFilaX = 40;
  static constexpr float kAltoFila = 65;

 protected:
  // `enCasa`: the player's club is the record's first, drawn on the left.
  descargarPartidos(Juego& j, const EntradaIndice& fila, bool enCasa);
  void atenderRespuesta() override;

 private:
  bool enCasa_;
};

class descargarCasa : public descargarPartidos {
 public:
  explicit descargarCasa(Juego& j) : descargarPartidos(j, fila("descargarCasa"), true) {}
};

class descargarFuera : public descargarPartidos {
 public:
  explicit descargarFuera(Juego& j) : descargarPartidos(j, fila("descargarFuera"), false) {}
};

}  // namespace game
