#include "game/shell/fondo.h"
#include "game/shell/juego.h"
#include "game/shell/panel_menu_info.h"
#include "game/squad/mazo_botones.h"
#include "game/squad/mazo_descargar.h"
#include "game/squad/mazo_disposicion.h"
#include "game/squad/mazo_guardar.h"
#include "game/squad/mazo_salir.h"

namespace game {

namespace {
constexpr float kCentroX = platform::kScreenWidth / 2.0f;
constexpr float kCentroY = platform::kScreenHeight / 2.0f;
}  // namespace

// The squad screen's fixed objects, the controller first: it clears the
// shared values before anything reads them. The selection marker and its
// buttons wait off the screen until a card is selected.
void montarGestionMazo(Juego& j) {
  j.crear<fondo>(kCentroX, kCentroY, "Spr_fondo");
  j.crear<descargarMazo1>(kCentroX, kCentroY);
  j.crear<botonMazoIzq>(mazo::kFlechaIzqX, mazo::kFilaLista);
  j.crear<botonMazoDer>(mazo::kFlechaDerX, mazo::kFilaLista);
  j.crear<botonMazoAnyadir>(mazo::kAparcado, mazo::kFilaLista - mazo::kBotonesSobre);
  j.crear<botonMazoEliminar>(mazo::kAparcado, mazo::kFilaLista - mazo::kBotonesSobre);
  j.crear<botonSalirMazo>(mazo::kSalirX, mazo::kSalirY);
  j.crear<graficoEstela>(mazo::kAparcado, mazo::kFilaLista - mazo::kEstelaSobre);
  j.crear<panelMenuInfo>(mazo::kPanelX, mazo::kPanelY);
}

void montarGuardarMazo(Juego& j) {
  j.crear<fondo>(kCentroX, kCentroY, "Spr_fondo");
  j.crear<guardarMazo>(kCentroX, kCentroY);
}

}  // namespace game
