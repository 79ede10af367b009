#include "game/squad/mazo_fundido.h"

#include <string>

#include "game/shell/fuentes.h"
#include "game/shell/paleta.h"
#include "game/shell/texto.h"
#include "game/squad/mazo_disposicion.h"

namespace game {

namespace {
constexpr platform::Color kRojo{255, 0, 0};
constexpr float kOpacidadVelo = 0.8f;
}  // namespace

fundidoNegroMazo::fundidoNegroMazo(Juego& j) : Objeto(j) { depth = mazo::kCapaAviso; }

// It counts from the frame it is made in: the number drops in its 31st frame
// and every 31 frames after, and the restart comes with the eighth drop.
void fundidoNegroMazo::onStep() {
  if (++contador < kFramesPorSegundo) return;
  contador = 0;
  if (--segundos <= 0) j.reiniciarSala();
}

void fundidoNegroMazo::onDraw() {
  platform::Canvas& c = canvas();
  c.fillRect({0, 0, platform::kScreenWidth, platform::kScreenHeight}, platform::kBlack,
             kOpacidadVelo);
  centrarTexto(c);
  const float cx = platform::kScreenWidth / 2.0f;
  struct Linea {
    float y;
    std::string texto;
    platform::Color color;
    int fuente;
  };
  const Linea lineas[] = {
      {150, "Alineación Incorrecta", kRojo, kFont4},
      {250, "Necesitas 11 jugadores", platform::kWhite, kFont2},
      {300, "Solo 1 único portero", platform::kWhite, kFont2},
      {350, "Máximo de 5 jugadores por posición", platform::kWhite, kFont2},
      {450, "Reiniciando cambios en " + std::to_string(segundos) + " ...", kAmarillo, kFont2},
  };
  for (const Linea& l : lineas)
    textoColor(c, cx, l.y, 1, l.texto, l.color, platform::kBlack, l.fuente);
}

}  // namespace game
