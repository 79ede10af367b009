#pragma once

// What a match pays: the analysis screen reckons the reward with these rules,
// and the server reckons the same reward from the reported score to decide
// what it stores. Pure functions, no state, so both sides agree by
// construction.

#include <algorithm>
#include <cstdint>

namespace protocol {

// Eight turns: the player attacks on the odd ones and defends on the even
// ones, and each turn's roulette can add one goal for the side that attacked.
inline constexpr int kTurnosPorPartido = 8;
inline constexpr int kAtaquesPorPartido = kTurnosPorPartido / 2;
inline constexpr int kDefensasPorPartido = kTurnosPorPartido / 2;
// Each attack can score once in the comparison and once more at the roulette.
inline constexpr int kMaxGoles = 2 * kAtaquesPorPartido;

// Experience and coins: per play that scored or held, and per extra
// (unbeaten, or five goals and more).
inline constexpr int kPorJugada = 20;
inline constexpr int kPorExtra = 250;
inline constexpr int kExperPorNivel = 2500;
inline constexpr int kPrima[3] = {300, 150, 5};  // won, drawn, lost

// A sum of coins or experience that stops at the ends of the 64-bit range.
constexpr std::int64_t sumarSaturado(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
  return r;
}
constexpr std::int64_t restarSaturado(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? INT64_MAX : INT64_MIN;
  return r;
}

// What the score alone decides.
struct Marcador {
  int imbatido = 0;  // no goal conceded, roulette goals included
  int goleada = 0;   // five goals and more
  int resul = 0;     // 0 won, 1 drawn, 2 lost
  int prima = 0;
};
constexpr Marcador marcador(int gf, int gc) {
  Marcador m;
  m.imbatido = gc == 0 ? 1 : 0;
  m.goleada = gf > 4 ? 1 : 0;
  m.resul = gf > gc ? 0 : gf == gc ? 1 : 2;
  m.prima = kPrima[m.resul];
  return m;
}

// Experience, level and the level-up flag after a gain: at most one level a
// match, and what lies past the threshold is lost.
struct Progreso {
  std::int64_t exper = 0;
  int nivel = 1;
  int aumento = 0;  // 1 when a level was gained
};
constexpr std::int64_t maxExper(int nivel) {
  return static_cast<std::int64_t>(nivel) * kExperPorNivel;
}
constexpr Progreso progresar(std::int64_t exper, int nivel, std::int64_t ganancia) {
  Progreso p{sumarSaturado(exper, ganancia), nivel, 0};
  if (p.exper > maxExper(nivel)) {
    p.exper = 0;
    p.nivel = nivel < INT32_MAX ? nivel + 1 : nivel;
    p.aumento = 1;
  }
  return p;
}

// The reckoning once the match is over, from the match totals and the club
// as it stood before.
struct Recompensa {
  int imbatido = 0;
  int goleada = 0;
  int resul = 0;
  int prima = 0;
  int valoracion = 0;
  std::int64_t maxExper = 0;
  std::int64_t totalExper = 0;
  std::int64_t experNueva = 0;
  std::int64_t dineroNuevo = 0;
  int nivelNuevo = 0;
  int aumento = 0;
};
constexpr std::int64_t ganancia(int ataque, int defensa, const Marcador& m) {
  return static_cast<std::int64_t>(kPorJugada) * ataque +
         static_cast<std::int64_t>(kPorJugada) * defensa + kPorExtra * m.imbatido +
         kPorExtra * m.goleada + m.prima;
}
constexpr Recompensa recompensa(int ataque, int defensa, int gf, int gc, std::int64_t exper,
                                std::int64_t dinero, int nivel) {
  const Marcador m = marcador(gf, gc);
  Recompensa r;
  r.imbatido = m.imbatido;
  r.goleada = m.goleada;
  r.resul = m.resul;
  r.prima = m.prima;
  r.valoracion = ataque + defensa + m.imbatido + m.goleada;
  r.maxExper = maxExper(nivel);
  r.totalExper = ganancia(ataque, defensa, m);
  r.dineroNuevo = sumarSaturado(dinero, r.totalExper);
  const Progreso p = progresar(exper, nivel, r.totalExper);
  r.experNueva = p.exper;
  r.nivelNuevo = p.nivel;
  r.aumento = p.aumento;
  return r;
}

// The plays a score leaves possible. The player's goals are the attacks that
// scored plus roulette goals on attacking turns; the opponent's are the
// defences that did not hold plus roulette goals on defending turns.
struct Jugadas {
  int minAtaque = 0, maxAtaque = 0, minDefensa = 0, maxDefensa = 0;
};
constexpr bool marcadorPosible(int gf, int gc) {
  return gf >= 0 && gc >= 0 && gf <= kMaxGoles && gc <= kMaxGoles;
}
constexpr int golesPosibles(int goles) { return std::clamp(goles, 0, kMaxGoles); }
constexpr Jugadas jugadasPosibles(int gf, int gc) {
  Jugadas j;
  j.minAtaque = std::max(0, gf - kAtaquesPorPartido);
  j.maxAtaque = std::min(kAtaquesPorPartido, gf);
  j.minDefensa = std::max(0, kDefensasPorPartido - gc);
  j.maxDefensa = std::min(kDefensasPorPartido, kDefensasPorPartido + kAtaquesPorPartido - gc);
  return j;
}

// The gain the rules can give for a possible score that lies nearest to
// `pedida`; of two equally near, the smaller.
constexpr std::int64_t gananciaMasCercana(int gf, int gc, std::int64_t pedida) {
  const Marcador m = marcador(gf, gc);
  const Jugadas j = jugadasPosibles(gf, gc);
  const std::int64_t menor = ganancia(j.minAtaque, j.minDefensa, m);
  const std::int64_t mayor = ganancia(j.maxAtaque, j.maxDefensa, m);
  if (pedida <= menor) return menor;
  if (pedida >= mayor) return mayor;
  const std::int64_t pasos = (pedida - menor) / kPorJugada;
  const std::int64_t resto = (pedida - menor) % kPorJugada;
  return menor + kPorJugada * (pasos + (2 * resto > kPorJugada ? 1 : 0));
}

}  // namespace protocol
