#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "game/shell/juego.h"

namespace game {

// The most letters a club name keeps: as many as the server stores of one.
inline constexpr std::size_t kLetrasNombreClub = 24;

// The club name as the editor keeps a typed one: letters of any alphabet (with
// their accents), digits and single spaces between words. Everything else goes:
// punctuation, the reply separator "|", control and invisible format characters.
// At most kLetrasNombreClub letters.
std::string nombreLimpio(std::string_view texto);

// The club name label. A press asks for a new name in the text dialog; only
// the answer to the latest request counts, and only a confirmed one that keeps
// some letter after cleaning.
class camisetaEditar;

class botonNombre : public Objeto {
 public:
  explicit botonNombre(Juego& j);
  void onLinked() override;
  void onPress() override;
  void onDialog(const platform::DialogEvent& e) override;
  void onDraw() override;

  std::string nombre = "Invitado";
  int peticion = -1;  // id of the latest text-input request

  // The label's dark inner panel, centred on the label and clear of its pencil mark.
  static constexpr float kCaja = 284;

 private:
  const camisetaEditar* editor_ = nullptr;
};

}  // namespace game
