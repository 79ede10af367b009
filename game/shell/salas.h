#pragma once
#include <string_view>

namespace game {

class Juego;

// The eighteen screens of the game.
enum Sala : int {
  r_inicio,
  r_facebook,
  r_sinFacebook,
  r_conFacebook,
  r_menu,
  r_versus,
  r_juegoCartas,
  r_analisis,
  r_finalizarPartido,
  r_gestionMazo,
  r_guardarMazo,
  r_cofres,
  r_abrirCofre,
  r_camisetas,
  r_guardarCamiseta,
  r_clasificacion,
  r_partidosCasa,
  r_partidosFuera,
  kNumSalas
};

// One line per screen: its name and who places its fixed set of objects. Each
// subsystem defines the builders of its own screens.
struct FilaCatalogo {
  Sala sala;
  std::string_view nombre;
  void (*poblar)(Juego&);
};

const FilaCatalogo& catalogo(Sala s);
std::string_view nombreSala(int s);

// Builders, one per screen, defined beside the screen's objects.
void poblar_r_inicio(Juego&);
void poblar_r_facebook(Juego&);
void poblar_r_sinFacebook(Juego&);
void poblar_r_conFacebook(Juego&);
void poblar_r_menu(Juego&);
void poblar_r_versus(Juego&);
void poblar_r_juegoCartas(Juego&);
void poblar_r_analisis(Juego&);
void poblar_r_finalizarPartido(Juego&);
void poblar_r_gestionMazo(Juego&);
void poblar_r_guardarMazo(Juego&);
void poblar_r_cofres(Juego&);
void poblar_r_abrirCofre(Juego&);
void poblar_r_camisetas(Juego&);
void poblar_r_guardarCamiseta(Juego&);
void poblar_r_clasificacion(Juego&);
void poblar_r_partidosCasa(Juego&);
void poblar_r_partidosFuera(Juego&);

}  // namespace game
