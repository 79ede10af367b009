/*
 * Supplies canned replies in the server's format and sets a loaded board to mid-turn. The download
 * text goes through the normal reply reader, and prepararMitadDeTurno then uses the same slot
 * rules as play, so it needs the match loaded first.
 */
#include "game/match/muestra_partido.h"

#include "game/match/partido.h"

namespace game {

std::string muestraRespuestaCrearPartido() {
  return "Atlético Lucero|12|6|2|0|Real Brisamar|14|1|11|23|5400|23750|1024|";
}

std::string muestraRespuestaDescarga(int tiempo) {
  struct Fila {
    int nivel, forma;
    const char* nombre;
    int pos;
    bool clima;  // favours the match weather
  };
  // Both lineups have positions 1 to 4 filled by 1, 4, 3 and 3 cards, so either kind of turn finds
  // cards to play.
  static const Fila propios[11] = {
      {9, 100, "Ramiro", 1, false}, {7, 90, "Quintero", 2, false}, {8, 100, "Salcedo", 2, true},
      {6, 80, "Olmos", 2, false},   {7, 100, "Barrios", 2, false}, {11, 100, "Montero", 3, true},
      {9, 70, "Cabral", 3, false},  {10, 100, "Ibarra", 3, false}, {14, 100, "Valdés", 4, false},
      {8, 60, "Galindo", 4, true},  {12, 90, "Ferrer", 4, false},
  };
  static const Fila rivales[11] = {
      {10, 100, "Arriaga", 1, false}, {8, 100, "Cuesta", 2, true},  {7, 90, "Lozano", 2, false},
      {9, 100, "Pineda", 2, false},   {6, 100, "Robles", 2, false}, {10, 80, "Espinar", 3, false},
      {8, 100, "Toledo", 3, true},    {12, 100, "Nieto", 3, false}, {11, 90, "Duarte", 4, false},
      {13, 100, "Paredes", 4, false}, {7, 100, "Urrutia", 4, true},
  };
  // For a weather from 0 to 3 this is a different one in the same range: 3 gives 0.
  const int otro = (tiempo + 1) % 4;
  std::string out;
  for (const auto* lado : {propios, rivales})
    for (int i = 0; i < 11; ++i) {
      // The field order must match leerCarta: with tiempo 2 the first card reads
      // 9|100|Ramiro|1|3|.
      const Fila& f = lado[i];
      out += std::to_string(f.nivel) + "|" + std::to_string(f.forma) + "|" + f.nombre + "|" +
             std::to_string(f.pos) + "|" + std::to_string(f.clima ? tiempo : otro) + "|";
    }
  return out;
}

void prepararMitadDeTurno(Juego& j, int cartasRival) {
  descargarMazo& m = j.fijo<descargarMazo>();
  if (!m.cargado()) return;
  for (int n = 1; n <= 2; ++n) {
    const cartaJugador* primera = nullptr;
    // Cards outside the shown group wait at a negative x, so this finds the leftmost visible one.
    for (const cartaJugador* c : j.eng.all<cartaJugador>())
      if (c->estado == 0 && c->x > 0 && (!primera || c->x < primera->x)) primera = c;
    if (!primera) break;
    tomarPropia(m, n, primera->indice);
    m.propias[static_cast<std::size_t>(primera->indice)].estado = 1;
    // Laying the hand out again moves the taken card off the screen, so the next pass finds
    // another.
    m.mostrarMano(m.posMano);
  }
  int puestas = 0;
  for (int i = 1; i <= 11 && puestas < cartasRival; ++i) {
    // The computer plays the positions the player does not.
    if (m.puedeJugar(m.pos2[i]) || m.expulsado2[i]) continue;
    // puestas 0 and 1 give slots 3 and 4, which is why cartasRival may not exceed 2.
    tomarRival(m, 3 + puestas, i);
    ++puestas;
  }
}

}  // namespace game
