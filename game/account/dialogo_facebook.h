#pragma once
#include <string_view>

#include "game/shell/boton.h"
#include "game/shell/juego.h"

namespace game {

inline constexpr std::string_view kTextoOferta =
    "Utiliza tu cuenta de FACEBOOK para recibir una RECOMPENSA inicial de 10.000 monedas. "
    "¿Te animas?";
inline constexpr std::string_view kTextoAviso = "Utilizar Facebook borrará tus avances actuales";

// The offer panel. Its text travels with it; the warning below is placed on the
// screen and stays when the panel is moved out of sight.
class dialogoFacebook : public Objeto {
 public:
  explicit dialogoFacebook(Juego& j);
  void onDraw() override;

  static constexpr float kAnchoTexto = 385;
  static constexpr float kSeparacion = 25;
  static constexpr float kAlturaAviso = 608;
};

// "Antes muerto": goes on without Facebook.
class botonNoFacebook : public BotonPush {
 public:
  explicit botonNoFacebook(Juego& j);
  void accion() override;
};

// "Acepto": starts the login and clears the offer away for good.
class botonSiFacebook : public BotonPush {
 public:
  explicit botonSiFacebook(Juego& j);
  void onLinked() override;
  void accion() override;

 private:
  botonNoFacebook* no_ = nullptr;
  dialogoFacebook* oferta_ = nullptr;
};

// Where the accepted offer puts what must no longer be seen or pressed.
inline constexpr float kFueraDeVista = -2000;

}  // namespace game
