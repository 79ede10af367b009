#include "game/audio/sonidos.h"

#include "game/audio/musica.h"
#include "platform/synth/effects.h"

namespace game {

namespace {

namespace fx = platform::synth;

// Peak levels: everything sits at about -1 dBFS except the tick, which the
// roulette fires many times a second and so stays a little under the rest.
// Drive is where the loudest peak lands relative to the limiter: at 0.8 (the
// knee) a sound is only normalised, which is right for sustained tones that
// would otherwise pick up harmonics; the cheer and the music have sparse
// transients and are driven into it so a few hits do not set their loudness.
//
// In the order they are made: the menu's music first, as the menu plays it the
// moment it opens; the match's last.
constexpr platform::SoundRecipe kSonidos[] = {
    {"musica1", &musicaMenu, {-1.0, true, 1.4}},
    {"sonidoBien", &fx::chime, {-1.0, false, 0.8}},
    {"sonidoCarta", &fx::cardSwish, {-1.0, false, 0.8}},
    {"sonidoDinero", &fx::coins, {-1.0, false, 0.8}},
    {"sonidoInvocar", &fx::summonShimmer, {-1.0, false, 0.8}},
    {"sonidoCansancio", &fx::fallingTone, {-1.0, false, 0.8}},
    {"sonidoCuracion", &fx::softTick, {-4.0, false, 0.8}},
    {"sonidoPitido", &fx::whistle, {-1.0, false, 0.8}},
    {"celebracion", &fx::crowdCheer, {-1.0, false, 1.2}},
    {"musicaJuego", &musicaPartido, {-1.0, true, 1.4}},
};

}  // namespace

const platform::SoundSet& sonidos() {
  static const platform::SoundSet set{kSonidos, CARTAS_SONIDOS_FINGERPRINT};
  return set;
}

}  // namespace game
