#pragma once
#include "game/shell/boton.h"

namespace game {

// The main menu's five feature buttons; each opens its screen with sonidoBien.

class botonPartido : public BotonPush {
 public:
  explicit botonPartido(Juego& j) : BotonPush(j, "Spr_botonPartido", "sonidoBien") {}
  void onCreate() override;
  void onDraw() override;  // its image, then the news lines
  void accion() override { j.irA(r_versus); }
};

// The setting that brings the first-match hints back for the next match. Its
// label says whether they are on their way.
class botonConsejos : public BotonPush {
 public:
  explicit botonConsejos(Juego& j) : BotonPush(j, "Spr_boton", "sonidoBien") {}
  void onCreate() override;
  void accion() override;

  static constexpr std::string_view kVerOtraVez = "Ver consejos";
  static constexpr std::string_view kActivados = "Consejos activados";
  static constexpr float kEscala = 0.62f;
};

class botonEquipo : public BotonPush {
 public:
  explicit botonEquipo(Juego& j) : BotonPush(j, "Spr_botonEquipo", "sonidoBien") {}
  void accion() override { j.irA(r_camisetas); }
};

class botonFichaje : public BotonPush {
 public:
  explicit botonFichaje(Juego& j) : BotonPush(j, "Spr_botonFichaje", "sonidoBien") {}
  void accion() override { j.irA(r_cofres); }
};

class botonAli : public BotonPush {
 public:
  explicit botonAli(Juego& j) : BotonPush(j, "Spr_botonAli", "sonidoBien") {}
  void accion() override { j.irA(r_gestionMazo); }
};

class botonHistoria : public BotonPush {
 public:
  explicit botonHistoria(Juego& j) : BotonPush(j, "Spr_botonHistoria", "sonidoBien") {}
  void accion() override { j.irA(r_clasificacion); }
};

}  // namespace game
