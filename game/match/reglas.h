#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "game/shell/carta.h"
#include "protocol/rewards.h"

namespace game {

// The match as a value: what the rules read and change, apart from the screen
// objects that show it. The player's own eleven are still held by their card
// objects and the score by the scoreboard.
struct Partido {
  int turno = 1;    // odd: the player attacks; even: defends; past the last turn the match ends
  int ataque = 0;   // turns the player's attack scored
  int defensa = 0;  // turns the player's defence held
  std::int64_t exper = 0;  // read when the screen opens, written back at the end
  std::int64_t dinero = 0;

  Camiseta camiseta1;  // the player's club
  Camiseta camiseta2;  // the opponent's club

  // The opponent's lineup, indexed 1 to 11; index 0 is never used.
  std::array<std::string, 12> nombre2{};
  std::array<int, 12> pos2{};
  std::array<int, 12> nivel2{};
  std::array<int, 12> forma2{};
  std::array<int, 12> clima2{};
  std::array<int, 12> formaMax2{};
  std::array<int, 12> nivelMax2{};   // the level after weather and form, as downloaded
  std::array<int, 12> expulsado2{};  // 1 once the roulette sent the card off

  // The turn's positions for the player: 3 and 4 on odd turns, 1 and 2 on even ones.
  bool puedeJugar(int pos) const;
};

// The opponent's card at index i (1..11) as it stands, in the opponent's shirt.
Carta cartaRival(const Partido& p, int i);

inline constexpr int kUltimoTurno = protocol::kTurnosPorPartido;

// Odd turns the player attacks and the computer defends; even turns the other
// way round. Every rule that depends on the side asks here.
bool atacaJugador(int turno);
// The attacking side plays midfielders and forwards, the defending side
// goalkeepers and defenders.
bool posicionQueJuega(bool ataca, int pos);
bool partidoTerminado(int turno);

// A card's level and form as they stand.
struct Estado {
  int nivel = 0;
  int forma = 0;
  bool operator==(const Estado&) const = default;
};

// A card of the download: the level doubles when its weather is the match's,
// then scales by form.
int nivelInicial(int nivel, int forma, int clima, int tiempo);

// What the comparison of the sums on the table gives. An equal sum always goes
// to the side that defends.
struct Jugada {
  bool golJugador = false;
  bool golRival = false;
  bool ataque = false;   // the player's attack scored
  bool defensa = false;  // the player's defence held
  bool operator==(const Jugada&) const = default;
};
Jugada decidirGol(int turno, int sumaJugador, int sumaRival);
void anotar(Partido& p, const Jugada& j);

// Each played card loses 50 form (not below 0) and its level scales by it.
Estado cansar(Estado e);

// A draw of an index from 1 to 11, as the game's random source rounds it.
using Sorteo = std::function<int()>;

// The computer's card for a slot: drawn until it fits the turn, is not sent
// off and is not `excluida` (the first slot's card). 0 when no card fits at
// all: drawing would never end.
int elegirRival(const Partido& p, int excluida, const Sorteo& sacar);
// The opponent card the roulette takes on a defending turn: any not sent off;
// 0 when all are.
int objetivoRival(const Partido& p, const Sorteo& sacar);

// The roulette's outcomes on a card. Boosting gives twice the top level and the
// top form, however often it comes; halving halves both, not below 1.
enum class Resultado { Eliminar = 0, Subir = 1, Gol = 2, Bajar = 3 };
Estado subir(Estado maximo);
Estado bajar(Estado e);

// The reward once the match is over: the server reckons it with the same rules.
using protocol::kPorExtra;
using protocol::kPorJugada;
using protocol::Recompensa;
using protocol::recompensa;

}  // namespace game
