#include "game/shell/juego.h"

namespace game {

Juego::Juego(platform::Engine& engine, Config config)
    : eng(engine), s(engine.services()), cfg(std::move(config)) {
  eng.setRoomBuilder([this](int room) {
    if (room >= 0 && room < kNumSalas) catalogo(static_cast<Sala>(room)).poblar(*this);
  });
}

}  // namespace game
