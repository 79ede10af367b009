#pragma once
#include <array>
#include <string>
#include <vector>

#include "game/match/partido.h"
#include "tests/support/harness.h"

namespace match_test {

// One card record of the match download.
struct Registro {
  int nivel = 5;
  int forma = 100;
  std::string nombre;
  int pos = 3;
  int clima = 0;
};

// A lineup of eleven: 1 goalkeeper, 4 defenders, 3 midfielders, 3 forwards,
// levels and names distinct so a test can tell the cards apart.
inline std::vector<Registro> alineacion(const std::string& prefijo, int clima) {
  const int posiciones[11] = {1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4};
  std::vector<Registro> r;
  for (int i = 0; i < 11; ++i)
    r.push_back({3 + i, 100, prefijo + std::to_string(i + 1), posiciones[i], clima});
  return r;
}

// The 22 records as the server sends them: the player's eleven, then the opponent's.
inline std::string descarga(const std::vector<Registro>& propios,
                            const std::vector<Registro>& rivales) {
  std::string out;
  for (const auto* lado : {&propios, &rivales})
    for (const Registro& r : *lado)
      out += std::to_string(r.nivel) + "|" + std::to_string(r.forma) + "|" + r.nombre + "|" +
             std::to_string(r.pos) + "|" + std::to_string(r.clima) + "|";
  return out;
}

// A weather code that is not the given one.
inline int otroClima(int tiempo) { return (tiempo + 1) % 4; }

// Enters the match screen; `hacer` builds the reply once the weather is known,
// which is what a test usually needs to make a card match it or not.
template <class F>
void entrarPartido(testing_support::Harness& h, F hacer) {
  h.server.on("descargarPartido2", [&h, hacer](const testing_support::ScriptedServer::Request&) {
    return std::optional<testing_support::ScriptedServer::Reply>(
        testing_support::ScriptedServer::Reply{hacer(h.juego.g.tiempo), 0, 0});
  });
  h.start(game::r_juegoCartas);
  h.runUntil(
      [&] {
        auto* m = h.find<game::descargarMazo>();
        return m && m->descarga == 2;
      },
      10);
}

// A loaded match whose cards all favour a weather other than the match's.
inline void entrarPartidoSinClima(testing_support::Harness& h) {
  entrarPartido(h, [](int t) {
    return descarga(alineacion("J", otroClima(t)), alineacion("R", otroClima(t)));
  });
}

inline game::cartaJugador* carta(testing_support::Harness& h, int indice) {
  for (auto* c : h.all<game::cartaJugador>())
    if (c->indice == indice) return c;
  return nullptr;
}

// The cards the hand row shows, left to right.
inline std::vector<game::cartaJugador*> mano(testing_support::Harness& h) {
  std::vector<game::cartaJugador*> out;
  for (auto* c : h.all<game::cartaJugador>())
    if (c->x > 0 && c->x < platform::kScreenWidth) out.push_back(c);
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->x < b->x; });
  return out;
}

}  // namespace match_test
