#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "game/match/camiseta_partido.h"
#include "game/match/secuenciador.h"
#include "game/net/controlador.h"

namespace game {

// The match screen's controller: downloads both lineups and then holds the
// match state that the board, the sequencer and the roulette read and change.
// `descarga` (from Controlador) is 0 waiting, 1 reply arrived, 2 match loaded.
class descargarMazo : public Controlador {
 public:
  explicit descargarMazo(Juego& j);
  void onCreate() override;

  int turno = 1;    // odd: the player attacks; even: defends; past 8 the match ends
  int ataque = 0;   // turns the player's attack scored
  int defensa = 0;  // turns the player's defence held
  std::int64_t exper = 0;  // read when the screen opens, written back at the end
  std::int64_t dinero = 0;

  camisetaPartido camiseta1;  // the player's club
  camisetaPartido camiseta2;  // the opponent's club

  // The opponent's lineup, indexed 1 to 11; index 0 is never used.
  std::array<std::string, 12> nombre2{};
  std::array<int, 12> pos2{};
  std::array<int, 12> nivel2{};
  std::array<int, 12> forma2{};
  std::array<int, 12> clima2{};
  std::array<int, 12> formaMax2{};
  std::array<int, 12> nivelMax2{};   // the level after weather and form, as downloaded
  std::array<int, 12> expulsado2{};  // 1 once the roulette sent the card off

  // Starts a turn; see secuenciador.h.
  FabricaSecuenciador crearSecuenciador;

  // The turn's positions: 3 and 4 on odd turns, 1 and 2 on even ones.
  bool puedeJugar(int pos) const;

 protected:
  void atenderRespuesta() override;
  AnteRechazo anteRechazo() const override { return AnteRechazo::AlMenu; }
};

}  // namespace game
