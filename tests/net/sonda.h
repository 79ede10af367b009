#pragma once
#include <optional>
#include <string>

#include "game/net/controlador.h"
#include "tests/support/harness.h"

namespace net_test {

// A controller with no screen of its own behaviour: it sends one query and notes
// each reply it handles. It lets the request machinery be watched with any row
// of the endpoint index and any spinner placement.
class sondaControlador : public game::Controlador {
 public:
  sondaControlador(game::Juego& j, const game::EntradaIndice& fila, game::Espera espera,
                   game::Consulta consulta, bool traza)
      : Controlador(j, fila, espera), consulta_(std::move(consulta)), traza_(traza) {}
  void onCreate() override { traza_ ? enviarConTraza(consulta_) : enviar(consulta_); }
  void atenderRespuesta() override {
    ++atendidas;
    leido = texaco1;
  }
  int atendidas = 0;
  std::string leido;

 private:
  game::Consulta consulta_;
  bool traza_;
};

// A query on the wire of the row's endpoint: player id 42, every number at
// the lowest the server takes, no cards.
inline game::Consulta consultaDe(const game::EntradaIndice& fila) {
  game::Consulta q;
  for (const auto& k : fila.cable().keys) {
    if (k.perCard) continue;
    if (k.kind == protocol::Kind::Number)
      q.numero(k.name, k.min);
    else
      q.texto(k.name, k.kind == protocol::Kind::Id ? "42" : "x");
  }
  return q;
}

// Makes the given screen hold only a probe controller, every time it is entered.
inline void salaConSonda(testing_support::Harness& h, game::Sala sala,
                         const game::EntradaIndice& fila,
                         game::Espera espera = game::Espera::Centro,
                         std::optional<game::Consulta> dada = std::nullopt, bool traza = false,
                         float y = 200) {
  game::Consulta consulta = dada ? *dada : consultaDe(fila);
  h.engine.setRoomBuilder([&h, sala, &fila, espera, consulta, traza, y](int room) {
    if (room == sala) h.juego.crear<sondaControlador>(512, y, fila, espera, consulta, traza);
  });
}

}  // namespace net_test
