// The server takes a result's gain only when the reward rules can give it for
// the score; an honest match must never be corrected. Every way the eight
// turns can go (each attack scoring or not, each defence holding or not, each
// roulette giving its side a goal or not) is played through the match rules,
// and the gain the analysis screen reckons for it must be one the server's
// bounds accept unchanged.

#include <gtest/gtest.h>

#include "game/match/reglas.h"
#include "protocol/rewards.h"

TEST(RewardContract, EveryMatchTheTurnsCanPlayEarnsAGainTheServerTakes) {
  const int turnos = game::kUltimoTurno;
  int corregidos = 0;
  for (long caminos = 0; caminos < (1L << (2 * turnos)); ++caminos) {
    game::Partido p;
    int gf = 0, gc = 0;
    for (p.turno = 1; !game::partidoTerminado(p.turno); ++p.turno) {
      const long bits = caminos >> (2 * (p.turno - 1));
      // The player's sum above or below the computer's decides the turn.
      const game::Jugada j = game::decidirGol(p.turno, (bits & 1) ? 2 : 1, (bits & 1) ? 1 : 2);
      game::anotar(p, j);
      gf += j.golJugador;
      gc += j.golRival;
      // The roulette's goal goes to the side that attacked.
      if (bits & 2) (game::atacaJugador(p.turno) ? gf : gc) += 1;
    }
    ASSERT_TRUE(protocol::marcadorPosible(gf, gc)) << gf << "-" << gc;
    const auto r = game::recompensa(p.ataque, p.defensa, gf, gc, 0, 10000, 1);
    if (protocol::gananciaMasCercana(gf, gc, r.totalExper) != r.totalExper) {
      ADD_FAILURE() << gf << "-" << gc << " with " << p.ataque << " attacks and " << p.defensa
                    << " defences earns " << r.totalExper;
      if (++corregidos > 5) return;
    }
  }
}
