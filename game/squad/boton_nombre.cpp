#include "game/squad/boton_nombre.h"

#include "game/shell/texto.h"
#include "game/squad/camiseta_editar.h"
#include "platform/fonts.h"

namespace game {

std::string nombreLimpio(std::string_view texto) {
  std::string out;
  for (char ch : texto) {
    const bool letra = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    const bool digito = ch >= '0' && ch <= '9';
    if (letra || digito) out += ch;
  }
  return out;
}

botonNombre::botonNombre(Juego& j) : Objeto(j) { sprite = "Spr_botonNombre"; }

void botonNombre::onPress() {
  if (editorCargando(j)) return;
  peticion = j.s.dialog.open("Nombre del equipo: ", nombre);
}

void botonNombre::onDialog(const platform::DialogEvent& e) {
  if (e.id != peticion || !e.confirmed || e.text.empty()) return;
  nombre = nombreLimpio(e.text);
}

void botonNombre::onDraw() {
  Objeto::onDraw();
  centrarTexto(canvas());
  textoColor(canvas(), x, y, 2, nombre, platform::kWhite, platform::kBlack, platform::kFont2);
}

}  // namespace game
