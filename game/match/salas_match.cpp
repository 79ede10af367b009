#include "game/match/analisis.h"
#include "game/match/consejos.h"
#include "game/match/crear_partido.h"
#include "game/match/disposicion.h"
#include "game/match/finalizar_partido.h"
#include "game/match/jugar_carta_cpu.h"
#include "game/match/partido.h"
#include "game/shell/fondo.h"
#include "game/shell/juego.h"
#include "game/shell/panel_menu_info.h"
#include "game/shell/salas.h"

namespace game {

void poblar_r_versus(Juego& j) {
  j.crear<fondo>(platform::kScreenWidth / 2.0f, platform::kScreenHeight / 2.0f, "Spr_fondo");
  j.crear<crearPartido>(platform::kScreenWidth / 2.0f, 690);
  j.crear<camisetaVersus1>(250, 370);
  j.crear<camisetaVersus2>(774, 370);
  j.crear<emblemaVersus>(platform::kScreenWidth / 2.0f, 370);
}

void poblar_r_juegoCartas(Juego& j) {
  namespace d = disposicion;
  j.s.audio.stopAll();
  j.s.audio.play("musicaJuego", true);
  j.crear<fondoPartido>(platform::kScreenWidth / 2.0f, platform::kScreenHeight / 2.0f);
  // The match the board's objects show comes first; it picks the weather.
  descargarMazo* mazo =
      j.crear<descargarMazo>(platform::kScreenWidth / 2.0f, platform::kScreenHeight / 2.0f);
  j.crear<panelMarcadorPartido>(d::kMarcadorX, d::kMarcadorY, *mazo);
  // The turn sequencer plugs in here once it exists (see secuenciador.h).
  mazo->crearSecuenciador = crearJugarCartaCPU;
  j.crear<cronoCartas>(d::kCronoX, d::kCronoY, *mazo);
  j.crear<botonListarPorteros>(d::kListarX, d::kListarY, *mazo);
  for (int n = 1; n <= 4; ++n) j.crear<cartaObjetivo>(d::kObjetivoX[n], d::kMesaY, *mazo, n);
  j.crear<estrellaSuma>(d::kEstrellaX[1], d::kMesaY, *mazo, 1);
  j.crear<estrellaSuma>(d::kEstrellaX[2], d::kMesaY, *mazo, 2);
  j.crear<consejoPartido>(platform::kScreenWidth / 2.0f, consejoPartido::kY, *mazo);
}

void poblar_r_analisis(Juego& j) {
  j.crear<fondo>(platform::kScreenWidth / 2.0f, platform::kScreenHeight / 2.0f, "Spr_fondo");
  // The panel reads the balance before the reckoning writes the new one, so
  // that its count-up ends on the new balance.
  j.crear<panelMenuInfo>(68, 40);
  j.crear<mostrarAnalisis>(platform::kScreenWidth / 2.0f, 600);
  j.crear<botonSalirAnalisis>(platform::kScreenWidth / 2.0f, 700);
}

void poblar_r_finalizarPartido(Juego& j) {
  j.crear<fondo>(platform::kScreenWidth / 2.0f, platform::kScreenHeight / 2.0f, "Spr_fondo");
  j.crear<finalizarPartido>(platform::kScreenWidth / 2.0f, platform::kScreenHeight / 2.0f);
}

}  // namespace game
