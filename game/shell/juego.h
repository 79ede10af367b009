#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "game/shell/globales.h"
#include "game/shell/salas.h"
#include "platform/audio.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/http.h"
#include "platform/ini_store.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/social_login.h"
#include "platform/text_dialog.h"

namespace game {

// What the window is called.
inline constexpr const char* kNombreDelJuego = "Cartas FC";

// Build settings the client is made with.
struct Config {
  std::string baseAddress;  // host[:port] of the game server
  std::string accessValue;  // sent first in every query as "valid"
};

// The game itself: the engine it runs on, the machine's services, the global
// values and the build settings. Passed to every object; there is no other way in.
class Juego {
 public:
  Juego(platform::Engine& engine, Config config);

  platform::Engine& eng;
  platform::Services& s;
  Globales g;
  Config cfg;

  template <class T, class... A>
  T* crear(float x, float y, A&&... args) {
    return eng.add(std::make_unique<T>(*this, std::forward<A>(args)...), x, y);
  }

  void iniciar() { irA(r_inicio); }
  void irA(Sala sala) { eng.gotoRoom(sala); }
  void reiniciarSala() { eng.restartRoom(); }
  void terminar() { eng.endGame(); }
  Sala sala() const { return static_cast<Sala>(eng.room()); }

  template <class T>
  T* buscar() const {
    return eng.find<T>();
  }

  // A fixed object of the current screen, taken once in onLinked. The
  // screen's builder guarantees it, so a missing one is a fault of the
  // program: it throws, naming the type, instead of going quietly on.
  template <class T>
  T& fijo() const {
    if (T* t = eng.find<T>()) return *t;
    faltaFijo(typeid(T).name());
  }
  [[noreturn]] void faltaFijo(std::string_view que) const;
};

// Base of every object of the game.
class Objeto : public platform::Instance {
 public:
  explicit Objeto(Juego& juego) : j(juego) {}

 protected:
  platform::Canvas& canvas() const { return j.s.canvas; }
  platform::Audio& audio() const { return j.s.audio; }
  platform::Random& azar() const { return j.s.random; }
  Globales& g() const { return j.g; }
  void trace(std::string_view line) const { j.s.log.trace(line); }

  Juego& j;
};

}  // namespace game
