#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/shell/juego.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/http.h"
#include "platform/ini_file.h"
#include "platform/quiet.h"
#include "platform/random.h"
#include "platform/sprites.h"
#include "tools/bot/sin_pantalla.h"

namespace bot {

// What one match left behind.
struct Resultado {
  bool completo = false;
  std::string fallo;  // where it got stuck, when not complete
  int gf = 0, gc = 0;
  std::int64_t monedas = 0;  // shown on the menu afterwards
  int nivel = 0;
  std::int64_t experiencia = 0;  // as the game saved it afterwards
};

// How long the bot bears with a server that does not answer.
struct Paciencia {
  // The longest one step (the start, a match's download, its upload) may wait
  // for the server, in seconds of the game's clock. The game itself resends
  // without end; the bot, like a patient player, gives up only after this.
  int segundos = 600;
  // While a reply is awaited a frame lasts as long as the game's own, so that
  // the game's time limits mean what they say; off, frames run flat out (for
  // a server whose replies are ready at the next frame).
  bool tiempoReal = true;
};

// The real game, headless, played by a program the way a person plays it:
// presses where the buttons are, the strongest card on show for each slot.
class JugadorBot {
 public:
  // `carpeta` holds the bot's save file; `id` presets the player id, else the
  // game makes one on its first start.
  JugadorBot(platform::HttpClient& http, game::Config cfg, const std::string& carpeta,
             const std::string& id, std::uint64_t semilla, Paciencia paciencia = {});

  // First start, the social offer refused, the main menu.
  bool entrar(std::string& fallo);
  // From the main menu through one whole match and back to it.
  Resultado partido();

  std::string idJugador();

  // One line per turn and per match end: the frame it ended on, the score, and
  // every card of both sides as it then stands. Two builds that play the same
  // seed against the same replies write the same lines, move for move.
  const std::vector<std::string>& jugadas() const { return jugadas_; }
  // The game reseeds at times from the system; pinned, it reseeds to the same
  // value, so that a run repeats.
  platform::Random& azar() { return azar_; }

 private:
  void anotarTurno(int turno);
  void anotarFinal();

  void frame();
  void pulsar(const platform::Instance& i);
  void soltar(const platform::Instance& i);
  void pulsarYSoltar(const platform::Instance& i);
  // Frames until the condition holds; see Paciencia for aTiempoReal.
  template <class F>
  bool esperar(F hecho, long frames, bool aTiempoReal);
  // Waits for the server, as long as the bot's patience lasts.
  template <class F>
  bool esperarServidor(F hecho);
  bool en(game::Sala s);
  bool empezarPartido();
  bool elegir(int hueco);
  bool jugarTurno(std::string& fallo);

  Paciencia paciencia_;
  platform::SpriteCatalog sprites_;
  LienzoVacio lienzo_;
  platform::SilentAudio audio_;
  SinDialogo dialogo_;
  platform::NoSocialAccount social_;
  platform::FileIniStore ini_;
  platform::Random azar_;
  platform::SystemClock reloj_;
  platform::Effects efectos_;
  platform::SilentLog traza_;  // the game's trace lines stay out of the bot's output
  platform::Services servicios_;
  platform::Engine motor_;
  game::Juego juego_;
  long frames_ = 0;
  std::vector<std::string> jugadas_;
};

}  // namespace bot
