#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/shell/carta.h"
#include "protocol/rewards.h"

namespace game {

// A card of the player's lineup in the match: the card (in the club's shirt,
// `estado` 0 in the hand and 1 on the table) and what the match adds to it.
struct CartaPartido : Carta {
  int nivelMax = 0;    // level before form scaling (weather doubling included)
  int formaMax = 100;  // form as downloaded
  int expulsado = 0;   // 1 once the roulette sent the card off
};

// A play slot on the table: a copy of the card lying in it, in the shirt of
// the slot's club, which the turn tires and then hands back to its lineup.
// For the computer's slots `indice` is the index into the opponent's lineup.
struct Hueco : Carta {
  int ocupado = 0;
};

// The roulette's hold on the match: which card of the side that attacked it took.
struct RuletaPartido {
  bool hayObjetivo = false;
  bool delJugador = true;  // odd turn: the player attacked
  int objetivo = 0;        // the player card's indice (odd turns)
  int indiceRival = 0;     // the opponent card (even turns)
};

// The match as a value: everything the rules read and change. The screen's
// objects show it and feed it input; the lineups are indexed 1 to 11 in reply
// order, index 0 is never used.
struct Partido {
  int turno = 1;      // odd: the player attacks; even: defends; past the last turn the match ends
  int ataque = 0;     // turns the player's attack scored
  int defensa = 0;    // turns the player's defence held
  int marcador1 = 0;  // the player's goals, roulette goals included
  int marcador2 = 0;  // the computer's goals
  std::int64_t exper = 0;  // read when the screen opens, written back at the end
  std::int64_t dinero = 0;
  int factor = 1;   // the speed control: 1, 2 or 4
  int posMano = 1;  // the list button's position, 1..4: where the hand goes back to

  Camiseta camiseta1;  // the player's club
  Camiseta camiseta2;  // the opponent's club

  // The player's lineup; a card's pos stays 0 until the download.
  std::array<CartaPartido, 12> propias{};

  // The opponent's lineup.
  std::array<std::string, 12> nombre2{};
  std::array<int, 12> pos2{};
  std::array<int, 12> nivel2{};
  std::array<int, 12> forma2{};
  std::array<int, 12> clima2{};
  std::array<int, 12> formaMax2{};
  std::array<int, 12> nivelMax2{};   // the level after weather and form, as downloaded
  std::array<int, 12> expulsado2{};  // 1 once the roulette sent the card off

  std::array<Hueco, 5> mesa{};  // by number: 1 and 2 the player's, 3 and 4 the computer's
  RuletaPartido ruleta;

  // The turn's positions for the player: 3 and 4 on odd turns, 1 and 2 on even ones.
  bool puedeJugar(int pos) const;
};

// The opponent's card at index i (1..11) as it stands, in the opponent's shirt.
Carta cartaRival(const Partido& p, int i);
// The card a face shows of the roulette's target, in its side's shirt.
Carta cartaObjetivoRuleta(const Partido& p);

inline constexpr int kUltimoTurno = protocol::kTurnosPorPartido;

// Odd turns the player attacks and the computer defends; even turns the other
// way round. Every rule that depends on the side asks here.
bool atacaJugador(int turno);
// The attacking side plays midfielders and forwards, the defending side
// goalkeepers and defenders.
bool posicionQueJuega(bool ataca, int pos);
bool partidoTerminado(int turno);

// The speed control: each press goes 1, 2, 4 and back to 1; the sequencer
// waits 60 frames a step at 1 and proportionally less when faster.
int siguienteFactor(int factor);
int retardo(int factor);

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

// The download: card i of each lineup, as the reply carries it (level as
// downloaded). The player's top level is the weather-doubled level before
// form; the opponent's is the level it starts with.
void cargarPropia(Partido& p, int i, Carta c, int tiempo);
void cargarRival(Partido& p, int i, const Carta& c, int tiempo);

// The hand. It only shows the turn's positions: a request for another
// position gives the turn's first one.
int posicionMostrable(int turno, int pedida);
// The player cards the hand shows for a position, in indice order: in the
// hand (not on the table) and not sent off.
std::vector<int> cartasDeMano(const Partido& p, int pos);
// Whether a player card of the turn's positions still waits in the hand.
bool quedaPorJugar(const Partido& p);
// The table is set: both player slots hold a card, or, once the match has
// loaded, the hand has no card of the turn's positions left to fill an empty
// one (that slot then counts 0). Without the second half a lineup short of
// defenders, or one thinned out by eliminations, could never start its turn.
bool mesaLista(const Partido& p, bool cargado);

// The slots. A slot takes a copy of the card; emptying leaves position,
// level, form, name, indice and weather at 0.
void tomarPropia(Partido& p, int numero, int indice);
void tomarRival(Partido& p, int numero, int i);
void vaciar(Hueco& h);
// The sum of a side's two slots: 1 the player's (slots 1 and 2), 3 the computer's.
int suma(const Partido& p, int primero);
// The turn's comparison of the sums, scored into the match.
Jugada jugarMesa(Partido& p);
// Every occupied slot tires; an empty one has no card (scaling its level 0 would make it 1).
void cansarMesa(Partido& p);
// The four cards go back to their lineups with what the turn left of them.
void devolverMesa(Partido& p);

// The roulette. Its target is a card of the side that attacked: for the
// player any card still in the match, in indice order, drawn with
// `sacarDe(n)` (0..n; n means draw again); for the computer see objetivoRival.
using SorteoDe = std::function<int(int n)>;
void elegirObjetivoRuleta(Partido& p, const SorteoDe& sacarDe, const Sorteo& sacar);
// The target is there to take an outcome (a player card sent off is not).
bool objetivoEnJuego(const Partido& p);
// The sector under the pointer: a goal for the side that attacked, whatever
// the target; the others change the target card. Other codes do nothing.
void aplicarRuleta(Partido& p, int resultado);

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
