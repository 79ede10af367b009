#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "game/shell/panel_menu_info.h"
#include "game/squad/mazo_botones.h"
#include "game/squad/mazo_carta.h"
#include "game/squad/mazo_descargar.h"
#include "game/squad/mazo_fundido.h"
#include "game/squad/mazo_salir.h"
#include "tests/support/harness.h"

namespace mazo_test {

// One card record of the squad reply, in the reply's field order.
struct Carta {
  int iden = 1;
  int equipada = 0;
  int nivel = 20;
  int forma = 100;
  std::string nombre = "Jugador";
  int pos = 3;
  int precio = 100;
  int clima = 0;
};

inline std::string respuesta(const std::vector<Carta>& cartas) {
  std::string out;
  for (const Carta& c : cartas)
    out += std::to_string(c.iden) + "|" + std::to_string(c.equipada) + "|" +
           std::to_string(c.nivel) + "|" + std::to_string(c.forma) + "|" + c.nombre + "|" +
           std::to_string(c.pos) + "|" + std::to_string(c.precio) + "|" + std::to_string(c.clima) +
           "|";
  return out;
}

// A squad whose lineup holds `p` goalkeepers, `d` defenders, `m` midfielders
// and `dl` forwards, followed by `banquillo` list cards. Ids run from 101 and
// names "J1", "J2"... in reply order; prices are 10 times the id.
inline std::vector<Carta> plantilla(int p, int d, int m, int dl, int banquillo) {
  std::vector<Carta> out;
  auto poner = [&](int cuantos, int pos, int equipada) {
    for (int i = 0; i < cuantos; ++i) {
      const int n = static_cast<int>(out.size()) + 1;
      out.push_back({100 + n, equipada, 20, 100, "J" + std::to_string(n), pos, 10 * (100 + n), 0});
    }
  };
  poner(p, 1, 1);
  poner(d, 2, 1);
  poner(m, 3, 1);
  poner(dl, 4, 1);
  poner(banquillo, 3, 0);
  return out;
}

// A valid 4-4-2 lineup and `banquillo` list cards.
inline std::vector<Carta> valida(int banquillo) { return plantilla(1, 4, 4, 2, banquillo); }

// Enters the squad screen with the reply given and runs until the squad is built.
inline void entrar(testing_support::Harness& h, const std::vector<Carta>& cartas) {
  h.server.on("organizarMazo2", respuesta(cartas));
  h.start(game::r_gestionMazo);
  h.runUntil([&] { return game::mazoConstruido(h.juego); }, 10);
}

inline game::cartaJugadorMazo* carta(const testing_support::Harness& h, int indice) {
  for (auto* c : h.all<game::cartaJugadorMazo>())
    if (c->indice == indice) return c;
  return nullptr;
}

// The indices of the cards the list row shows, left to right.
inline std::vector<int> filaVisible(const testing_support::Harness& h) {
  std::vector<game::cartaJugadorMazo*> en;
  for (auto* c : h.all<game::cartaJugadorMazo>())
    if (c->estado == 0 && c->x > 0 && c->x < platform::kScreenWidth) en.push_back(c);
  std::sort(en.begin(), en.end(), [](auto* a, auto* b) { return a->x < b->x; });
  std::vector<int> out;
  for (auto* c : en) out.push_back(c->indice);
  return out;
}

// Clicks a button where it stands: press there, release there.
inline void pulsar(testing_support::Harness& h, const platform::Instance& b) { h.clickOn(b); }

template <class T>
void pulsar(testing_support::Harness& h) {
  h.clickOn(*h.find<T>());
}

inline void guardarValores(testing_support::Harness& h,
                           std::initializer_list<std::pair<const char*, double>> config,
                           const char* idJugador = nullptr) {
  h.ini().open("set.vkz");
  for (const auto& [k, v] : config) h.ini().writeReal("CONFIG", k, v);
  if (idJugador) h.ini().writeString("CONFIG", "idJugador", idJugador);
  h.ini().close();
}

}  // namespace mazo_test
