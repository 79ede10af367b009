#include "game/match/animaciones.h"

#include "game/match/descargar_mazo.h"

namespace game {

namespace {
constexpr float kVelocidadEfecto = 0.5f;

float ritmoCelebracion(int factor) { return factor == 4 ? 0.4f : factor == 2 ? 0.2f : 0.1f; }
}  // namespace

animacionEfecto::animacionEfecto(Juego& j, std::string imagen, std::string sonido, float velocidad)
    : Objeto(j), sonido_(std::move(sonido)), velocidad_(velocidad) {
  sprite = std::move(imagen);
  depth = -100;
}

void animacionEfecto::onCreate() {
  imageIndex = 0;
  imageSpeed = velocidad_;
  audio().play(sonido_);
}

// An animation whose art is missing never reaches its last image; it must
// still go rather than pile up over the board.
void animacionEfecto::onStep() {
  if (canvas().sprite(sprite).frames == 0) destroy();
}

void animacionEfecto::onAnimationEnd() { destroy(); }

animacionInvocar::animacionInvocar(Juego& j)
    : animacionEfecto(j, "Spr_animacionInvocar", "sonidoInvocar", kVelocidadEfecto) {}
animacionBajar::animacionBajar(Juego& j)
    : animacionEfecto(j, "Spr_animacionBajar", "sonidoCansancio", kVelocidadEfecto) {}
animacionSubir::animacionSubir(Juego& j)
    : animacionEfecto(j, "Spr_animacionSubir", "sonidoCuracion", kVelocidadEfecto) {}
animacionEliminar::animacionEliminar(Juego& j)
    : animacionEfecto(j, "Spr_animacionEliminar", "sonidoPitido", kVelocidadEfecto) {}

celebracionGol::celebracionGol(Juego& j)
    : animacionEfecto(j, "Spr_celebracionGol", "celebracion", ritmoCelebracion(1)) {
  depth = -200;
}

// Only the match celebrates goals; it sets the pace before the animation starts.
void celebracionGol::onLinked() { velocidad_ = ritmoCelebracion(j.fijo<descargarMazo>().factor); }

}  // namespace game
