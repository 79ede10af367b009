/*
 * Plays the real game through its own screens over a given HTTP client, pressing what a player
 * would press and noting each turn as a line of text. entrar() starts the game and gets past the
 * social offer to the main menu; partido() then plays one match from there, through eight turns
 * and the analysis, and back to the menu. Waiting goes through esperar(), which runs frames until
 * a condition holds or a limit passes. The first step that fails ends the attempt and leaves a
 * short reason in fallo.
 */
#include "tools/bot/jugador_bot.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "game/account/dialogo_facebook.h"
#include "game/match/analisis.h"
#include "game/match/jugar_carta_cpu.h"
#include "game/match/partido.h"
#include "game/shell/guardado.h"
#include "game/shell/menu.h"
#include "game/shell/panel_menu_info.h"

namespace bot {

namespace {
// Integer division drops the fraction of a microsecond: 60 frames a second would give 16666.
constexpr auto kFrameReal = std::chrono::microseconds(1000000 / platform::kFramesPerSecond);
constexpr int kTurnosPorPartido = 8;
}  // namespace

JugadorBot::JugadorBot(platform::HttpClient& http, game::Config cfg, const std::string& carpeta,
                       const std::string& id, std::uint64_t semilla, Paciencia paciencia)
    : paciencia_(paciencia),
      sprites_(platform::defaultAssetsDir()),
      lienzo_(sprites_),
      ini_(carpeta),
      azar_(semilla),
      efectos_(azar_),
      servicios_{lienzo_, audio_, http, ini_, dialogo_, social_, azar_, reloj_, efectos_, traza_},
      motor_(servicios_),
      juego_(motor_, std::move(cfg)) {
  // An empty id leaves the identity stored in the folder alone. A given one is written here,
  // before entrar() starts the game.
  if (!id.empty()) {
    game::Guardado s(ini_);
    s.escribir(game::claves::config::idJugador, id);
  }
}

std::string JugadorBot::idJugador() {
  game::Guardado s(ini_);
  return s.texto(game::claves::config::idJugador, "");
}

// The bot steps its engine only through here, so the frame numbers in the notes stay in line with
// the frames run.
void JugadorBot::frame() {
  motor_.frame();
  ++frames_;
}

// Each of the bot's own cards is noted as indice:nivel/forma, with an x when destruir is set, so
// 3:5/80x is card 3. The score and rival parts appear only while their objects exist.
void JugadorBot::anotarTurno(int turno) {
  std::string l = "turn " + std::to_string(turno) + " frame " + std::to_string(frames_);
  if (auto* marcador = motor_.find<game::panelMarcadorPartido>())
    l +=
        " score " + std::to_string(marcador->marcador1) + "-" + std::to_string(marcador->marcador2);
  std::vector<game::cartaJugador*> propias = motor_.all<game::cartaJugador>();
  // Sorted by indice so that the line does not depend on the order in which the engine lists its
  // instances.
  std::sort(propias.begin(), propias.end(), [](auto* a, auto* b) { return a->indice < b->indice; });
  l += " own";
  for (const auto* c : propias)
    l += " " + std::to_string(c->indice) + ":" + std::to_string(c->nivel) + "/" +
         std::to_string(c->forma) + (c->destruir ? "x" : "");
  if (auto* m = motor_.find<game::descargarMazo>()) {
    l += " rival";
    // The rival's cards sit at positions 1 to 11; position 0 is not read.
    for (int i = 1; i <= 11; ++i)
      l += " " + std::to_string(m->nivel2[i]) + "/" + std::to_string(m->forma2[i]) +
           (m->expulsado2[i] ? "x" : "");
    l += " attack " + std::to_string(m->ataque) + " defence " + std::to_string(m->defensa);
  }
  jugadas_.push_back(std::move(l));
}

void JugadorBot::anotarFinal() {
  game::Guardado s(ini_);
  std::string l = "end frame " + std::to_string(frames_);
  for (const auto& k :
       {game::claves::config::exp, game::claves::config::dinero, game::claves::config::nivel,
        game::claves::part::ataque, game::claves::part::defensa, game::claves::part::gf,
        game::claves::part::gc, game::claves::part::resul})
    l += " " + std::to_string(static_cast<long long>(s.numero(k, -1)));
  jugadas_.push_back(std::move(l));
}

void JugadorBot::pulsar(const platform::Instance& i) {
  motor_.pointer({platform::PointerEvent::Kind::Move, i.x, i.y});
  motor_.pointer({platform::PointerEvent::Kind::Down, i.x, i.y});
  frame();
}

// Reads the position at the moment of the lift, so the instance must have survived the press's
// frame, and the lift follows it if it moved.
void JugadorBot::soltar(const platform::Instance& i) {
  motor_.pointer({platform::PointerEvent::Kind::Up, i.x, i.y});
  frame();
}

void JugadorBot::pulsarYSoltar(const platform::Instance& i) {
  // Copied because the frame after the press may move or destroy the instance, as a button that
  // changes screen can.
  const float x = i.x, y = i.y;
  motor_.pointer({platform::PointerEvent::Kind::Move, x, y});
  motor_.pointer({platform::PointerEvent::Kind::Down, x, y});
  frame();
  motor_.pointer({platform::PointerEvent::Kind::Up, x, y});
  frame();
}

// Tests the condition before each frame and once more after the last, so a condition met by the
// final frame still counts. It sleeps between frames only if both the caller and paciencia_ ask
// for real time.
template <class F>
bool JugadorBot::esperar(F hecho, long frames, bool aTiempoReal) {
  for (long n = 0; n < frames; ++n) {
    if (hecho()) return true;
    frame();
    if (aTiempoReal && paciencia_.tiempoReal) std::this_thread::sleep_for(kFrameReal);
  }
  return hecho();
}

template <class F>
bool JugadorBot::esperarServidor(F hecho) {
  // The game's screens restart and resend by themselves while this runs.
  return esperar(hecho, static_cast<long>(paciencia_.segundos) * platform::kFramesPerSecond, true);
}

bool JugadorBot::en(game::Sala s) {
  return esperarServidor([&] { return juego_.sala() == s; });
}

bool JugadorBot::entrar(std::string& fallo) {
  juego_.iniciar();
  frame();
  // A player already linked to a social account goes straight to the menu.
  if (!esperarServidor(
          [&] { return juego_.sala() == game::r_facebook || juego_.sala() == game::r_menu; })) {
    fallo = "no identity reply";
    return false;
  }
  if (juego_.sala() == game::r_facebook) {
    auto* no = motor_.find<game::botonNoFacebook>();
    if (!no) {
      fallo = "no refuse button on the offer";
      return false;
    }
    pulsarYSoltar(*no);
    if (!en(game::r_menu)) {
      fallo = "no identity reply after refusing the offer";
      return false;
    }
  }
  return true;
}

// The strongest card of the group on show, switching the group once if it
// shows nothing; false when the hand has no card left for this turn.
bool JugadorBot::elegir(int hueco) {
  for (int intento = 0; intento < 2; ++intento) {
    // Only cards with estado 0 and a positive x can be chosen, and on equal nivel the first one
    // found stays.
    game::cartaJugador* mejor = nullptr;
    for (auto* c : motor_.all<game::cartaJugador>())
      if (c->estado == 0 && c->x > 0 && (!mejor || c->nivel > mejor->nivel)) mejor = c;
    if (mejor) {
      pulsar(*mejor);
      soltar(*mejor);
      // The target is looked up only after the card has been pressed and released. If there is
      // none, the choice still counts as made.
      if (auto* o = game::buscarCartaObjetivo(juego_, hueco)) {
        pulsar(*o);
        soltar(*o);
      }
      return true;
    }
    if (auto* lista = motor_.find<game::botonListarPorteros>()) pulsarYSoltar(*lista);
  }
  return false;
}

bool JugadorBot::jugarTurno(std::string& fallo) {
  // A match must already be loaded, which partido() ensures by calling empezarPartido() first. The
  // turn number is copied as the baseline for the wait below.
  auto* mazo = motor_.find<game::descargarMazo>();
  const int turno = mazo->turno;
  // The results are ignored: with no card left for a slot, the turn goes on and the ball is still
  // pressed.
  elegir(1);
  elegir(2);
  auto* pelota = motor_.find<game::botonPelota>();
  if (!pelota) {
    fallo = "no ball on turn " + std::to_string(turno);
    return false;
  }
  pulsarYSoltar(*pelota);
  if (!game::existeSecuenciador(juego_)) {
    fallo = "the ball did not start turn " + std::to_string(turno);
    return false;
  }
  // Five steps and the roulette: a few hundred frames at any speed.
  if (!esperar(
          [&] {
            // The room is tested first because the deck is looked up and used without a null
            // check, which relies on still being in the match. Leaving the room also counts as the
            // end of a turn, as the last one leads to the analysis.
            return juego_.sala() != game::r_juegoCartas ||
                   motor_.find<game::descargarMazo>()->turno > turno;
          },
          2000, false)) {
    fallo = "turn " + std::to_string(turno) + " never ended";
    return false;
  }
  anotarTurno(turno);
  return true;
}

// Presses the match button until a match has loaded: a server that refuses
// the versus or the download sends the game back to the menu, and a player
// would press again.
bool JugadorBot::empezarPartido() {
  // The condition itself does the pressing, so a round on the menu runs the two frames of the
  // press plus the one in esperar(). The limit therefore counts rounds, not frames.
  return esperarServidor([&] {
    if (juego_.sala() == game::r_menu) {
      if (auto* boton = motor_.find<game::botonPartido>()) pulsarYSoltar(*boton);
      return false;
    }
    auto* m = motor_.find<game::descargarMazo>();
    return juego_.sala() == game::r_juegoCartas && m && m->descarga == 2;
  });
}

Resultado JugadorBot::partido() {
  Resultado r;
  if (juego_.sala() != game::r_menu || !motor_.find<game::botonPartido>()) {
    r.fallo = "not on the main menu";
    return r;
  }
  if (!empezarPartido()) {
    r.fallo = "the match never loaded";
    return r;
  }
  // The fastest pace: x4.
  for (int i = 0; i < 2; ++i)
    if (auto* crono = motor_.find<game::cronoCartas>()) pulsar(*crono);

  // Any failed turn ends the match at once, with the reason already written to r.fallo by
  // jugarTurno().
  for (int turno = 1; turno <= kTurnosPorPartido; ++turno)
    if (!jugarTurno(r.fallo)) return r;
  if (juego_.sala() != game::r_analisis) {
    r.fallo = "no analysis after the eighth turn";
    return r;
  }
  {
    game::Guardado s(ini_);
    r.gf = static_cast<int>(s.numero(game::claves::part::gf, 0));
    r.gc = static_cast<int>(s.numero(game::claves::part::gc, 0));
  }
  // Watch the reckoning to its end, as a player would, then leave.
  auto* analisis = motor_.find<game::mostrarAnalisis>();
  // The outcome is not checked: after at most 1000 frames the bot leaves, whether or not the count
  // has run out.
  esperar(
      [&] {
        return analisis->fase >= game::mostrarAnalisis::kUltimaFase && analisis->totalExper <= 0;
      },
      1000, false);
  pulsarYSoltar(*motor_.find<game::botonSalirAnalisis>());
  // The menu returns only after the server has answered, so this wait uses the server's patience
  // and not a short frame limit.
  if (!en(game::r_menu)) {
    r.fallo = "the result upload never completed";
    return r;
  }
  // A screen's objects are created in a frame of their own, so this one runs before the menu's
  // panel is looked up below.
  frame();
  anotarFinal();
  {
    game::Guardado s(ini_);
    r.experiencia = static_cast<std::int64_t>(s.numero(game::claves::config::exp, 0));
  }
  if (auto* panel = motor_.find<game::panelMenuInfo>()) {
    r.monedas = panel->dinero;
    r.nivel = panel->nivel;
  }
  // Reached only when each step has succeeded; the early returns leave with fallo set instead.
  // Without a panel, monedas and nivel keep their initial values and the match still counts as
  // complete.
  r.completo = true;
  return r;
}

}  // namespace bot
