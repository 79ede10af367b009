#include "game/shell/juego.h"

#include <stdexcept>
#include <string>

#include "game/shell/dialogo.h"
#include "game/shell/fuentes.h"
#include "game/shell/particulas.h"

namespace game {

Juego::Juego(platform::Engine& engine, Config config)
    : eng(engine), s(engine.services()), cfg(std::move(config)) {
  // The machine draws in the game's fonts, its dialog and particles in the game's art.
  s.canvas.setFonts(kFuentes);
  s.dialog.setStyle(estiloDialogo());
  s.effects.setArt(arteParticulas());
  eng.setRoomBuilder([this](int room) {
    if (room >= 0 && room < kNumSalas) catalogo(static_cast<Sala>(room)).poblar(*this);
  });
}

void Juego::faltaFijo(std::string_view que) const {
  const std::string texto = std::string("screen ") + std::string(nombreSala(eng.room())) +
                            " lacks its fixed object " + std::string(que);
  s.log.trace(texto);
  throw std::logic_error(texto);
}

}  // namespace game
