#pragma once

namespace game {

// The few values that live on from screen to screen besides the save file.
struct Globales {
  int tiempo = 4;                                       // match weather 0..3; 4 outside a match
  int velocidad = 60;                                   // match sequencing delay in frames
  int seleccionada = 0;                                 // indice of the selected card
  int listado = 0;                                      // squad list page
  int totalp = 0, totald = 0, totalm = 0, totaldl = 0;  // lineup counts
  double velocidadRuleta = 0;
  double anguloRuleta = 0;
  int estadoRuleta = -1;
  int AskedForLogin = 0;
};

}  // namespace game
