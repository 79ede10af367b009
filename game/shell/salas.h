#pragma once
#include <string_view>

namespace game {

class Juego;

// The game's screens, each listed once, in order. The enum, the builders'
// declarations and the catalogue all come from this list; a screen's builder
// poblar_<name> is defined beside its objects, in its subsystem.
#define CARTAS_SALAS(X) \
  X(r_inicio)           \
  X(r_facebook)         \
  X(r_sinFacebook)      \
  X(r_conFacebook)      \
  X(r_menu)             \
  X(r_versus)           \
  X(r_juegoCartas)      \
  X(r_analisis)         \
  X(r_finalizarPartido) \
  X(r_gestionMazo)      \
  X(r_guardarMazo)      \
  X(r_cofres)           \
  X(r_abrirCofre)       \
  X(r_camisetas)        \
  X(r_guardarCamiseta)  \
  X(r_clasificacion)    \
  X(r_partidosCasa)     \
  X(r_partidosFuera)

#define CARTAS_SALA_ENUM(s) s,
enum Sala : int { CARTAS_SALAS(CARTAS_SALA_ENUM) kNumSalas };
#undef CARTAS_SALA_ENUM

// One line per screen: its name and who places its fixed set of objects.
struct FilaCatalogo {
  Sala sala;
  std::string_view nombre;
  void (*poblar)(Juego&);
};

const FilaCatalogo& catalogo(Sala s);
std::string_view nombreSala(int s);

#define CARTAS_SALA_POBLAR(s) void poblar_##s(Juego&);
CARTAS_SALAS(CARTAS_SALA_POBLAR)
#undef CARTAS_SALA_POBLAR

}  // namespace game
