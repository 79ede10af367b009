#pragma once
#include <string>
#include <string_view>

#include "game/shell/juego.h"

namespace game {

// The club name as the editor keeps a typed one: ASCII letters and digits
// only. Spaces go too, and so does anything the server could not store safely.
std::string nombreLimpio(std::string_view texto);

// The club name label. A press asks for a new name in the text dialog; only
// the answer to the latest request counts, and only a confirmed, non-empty one.
class botonNombre : public Objeto {
 public:
  explicit botonNombre(Juego& j);
  void onPress() override;
  void onDialog(const platform::DialogEvent& e) override;
  void onDraw() override;

  std::string nombre = "Invitado";
  int peticion = -1;  // id of the latest text-input request
};

}  // namespace game
