#include "game/shell/menu.h"

#include "game/shell/fuentes.h"
#include "game/shell/paleta.h"
#include "game/shell/preferencias.h"
#include "game/shell/texto.h"

namespace game {

void botonPartido::onCreate() {
  BotonPush::onCreate();
  // Every visit to the menu ends the last match's weather, so no card shows
  // its highlight before the next match picks a new one.
  g().tiempo = 4;
}

void botonConsejos::onCreate() {
  BotonPush::onCreate();
  xscale = yscale = kEscala;
  etiqueta = ConsejosVistos::leer(j.s.ini) ? kVerOtraVez : kActivados;
  fuenteEtiqueta = kFont5;
}

void botonConsejos::accion() {
  ConsejosVistos::escribir(j.s.ini, false);
  etiqueta = kActivados;
}

void botonPartido::onDraw() {
  BotonPush::onDraw();
  constexpr float kCentro = platform::kScreenWidth / 2.0f;
  centrarTexto(canvas());
  textoColor(canvas(), kCentro, 544, 2, "El Torneo comenzará en una semana", platform::kWhite,
             platform::kBlack, kFont2);
  textoColor(canvas(), kCentro, 608, 2,
             "Además ya no competiréis sólo con hispanos, sino a nivel mundial", kAmarillo,
             platform::kBlack, kFont2);
}

}  // namespace game
