#pragma once
#include <string_view>

#include "game/shell/salas.h"

namespace game {

// How a controller reads its reply.
enum class FormaRespuesta {
  Ignorada,          // only a successful completion counts
  Fija,              // a fixed number of fields; whatever follows is not read
  ListaHastaVacio,   // records until the buffer is empty
  ListaHastaFin,     // records until the buffer is exactly "fin"
};

// One endpoint of the game server and the controller that talks to it.
struct EntradaIndice {
  std::string_view nombre;       // file name in the address, without ".php"
  std::string_view controlador;  // the object that sends it
  Sala sala;                     // the screen that object belongs to
  int limite;                    // frames of waiting before the screen restarts
  FormaRespuesta forma;
  int campos;                    // fields of the reply, or of one record of a list
  int registros;                 // fixed records of a fixed reply (1 for a flat one)
};

// The one table of endpoints; every controller takes its time limit from here.
inline constexpr EntradaIndice kIndice[] = {
    {"crearIdentidad", "verificarIdentidad", r_inicio, 1500, FormaRespuesta::Fija, 6, 1},
    {"crearIdentidad", "verificarIdentidadSF", r_sinFacebook, 1500, FormaRespuesta::Fija, 6, 1},
    {"comprobarFacebook", "comprobarFacebook", r_conFacebook, 1500, FormaRespuesta::Ignorada, 0, 0},
    {"crearPartido", "crearPartido", r_versus, 1500, FormaRespuesta::Fija, 13, 1},
    {"descargarPartido2", "descargarMazo", r_juegoCartas, 1500, FormaRespuesta::Fija, 5, 22},
    {"finalizarPartido", "finalizarPartido", r_finalizarPartido, 1500, FormaRespuesta::Ignorada, 0, 0},
    {"organizarMazo2", "descargarMazo1", r_gestionMazo, 1500, FormaRespuesta::ListaHastaVacio, 8, 0},
    {"guardarMazo", "guardarMazo", r_guardarMazo, 1500, FormaRespuesta::Ignorada, 0, 0},
    {"cofre2", "descargarCofre", r_abrirCofre, 1000, FormaRespuesta::Fija, 5, 1},
    {"descargarCamiseta", "descargarCamiseta", r_camisetas, 1000, FormaRespuesta::Fija, 4, 1},
    {"guardarCamiseta", "guardarCamiseta", r_guardarCamiseta, 1000, FormaRespuesta::Ignorada, 0, 0},
    {"cartasClasificacion", "descargarClasif", r_clasificacion, 1000, FormaRespuesta::ListaHastaVacio, 8, 0},
    {"partidosCasa", "descargarCasa", r_partidosCasa, 1000, FormaRespuesta::ListaHastaFin, 7, 0},
    {"partidosFuera", "descargarFuera", r_partidosFuera, 1000, FormaRespuesta::ListaHastaFin, 7, 0},
};

// The row of a controller, by the controller's name; nullptr for an unknown one.
inline constexpr const EntradaIndice* entradaIndice(std::string_view controlador) {
  for (const auto& e : kIndice)
    if (e.controlador == controlador) return &e;
  return nullptr;
}

// The same at compile time: a controller name missing from the table does not build.
consteval const EntradaIndice& fila(std::string_view controlador) {
  // A walk of its own rather than a null test of entradaIndice's pointer, which
  // some compilers cannot evaluate at compile time under sanitizers.
  for (const auto& e : kIndice)
    if (e.controlador == controlador) return e;
  throw "controller missing from the endpoint index";
}

}  // namespace game
