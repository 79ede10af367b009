#include "game/shell/botones_salida.h"
#include "game/shell/fondo.h"
#include "game/shell/juego.h"
#include "game/shell/menu.h"
#include "game/shell/panel_menu_info.h"
#include "game/shell/salas.h"

namespace game {

void poblar_r_menu(Juego& j) {
  // The menu owns the music from here until the next match starts its own; a
  // fresh seed keeps one run's draws from repeating the last's.
  j.s.audio.stopAll();
  j.s.audio.play("musica1", true);
  j.s.random.randomize();

  j.crear<fondo>(512, 384, "Spr_fondoMenu");
  j.crear<panelMenuInfo>(68, 40);
  j.crear<botonQuitarJuego>(984, 40);
  // The match button under the crest of the background, the other four in
  // pairs on either side, all clear of the news lines below.
  j.crear<botonPartido>(512, 345);
  j.crear<botonEquipo>(237, 265);
  j.crear<botonFichaje>(787, 265);
  j.crear<botonAli>(237, 422);
  j.crear<botonHistoria>(787, 422);
  // The hints setting sits in the top bar, clear of the crest and the way out.
  j.crear<botonConsejos>(820, 40);
}

}  // namespace game
