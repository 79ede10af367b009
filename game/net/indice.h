#pragma once
#include <string_view>

#include "game/shell/salas.h"
#include "protocol/wire.h"

namespace game {

// How a controller reads its reply.
enum class FormaRespuesta {
  Ignorada,         // only a successful completion counts
  Fija,             // a fixed number of fields; whatever follows is not read
  ListaHastaVacio,  // records until the buffer is empty
  ListaHastaFin,    // records until the buffer is exactly "fin"
};

// The reply form of an endpoint of the wire.
constexpr FormaRespuesta formaDe(protocol::Form f) {
  switch (f) {
    case protocol::Form::Ignored:
      return FormaRespuesta::Ignorada;
    case protocol::Form::Fixed:
      return FormaRespuesta::Fija;
    case protocol::Form::ListUntilEmpty:
      return FormaRespuesta::ListaHastaVacio;
    case protocol::Form::ListUntilFin:
      break;
  }
  return FormaRespuesta::ListaHastaFin;
}

// One endpoint of the game server and the controller that talks to it. Its
// query keys and reply layout are the wire's (protocol/wire.h).
struct EntradaIndice {
  std::string_view nombre;       // file name in the address, without ".php"
  std::string_view controlador;  // the object that sends it
  Sala sala;                     // the screen that object belongs to
  int limite;                    // frames of waiting before the screen restarts
  const protocol::Endpoint& cable() const { return *protocol::find(nombre); }
};

// The one table of controllers; every controller takes its time limit from here.
inline constexpr EntradaIndice kIndice[] = {
    {"crearIdentidad", "verificarIdentidad", r_inicio, 1500},
    {"crearIdentidad", "verificarIdentidadSF", r_sinFacebook, 1500},
    {"comprobarFacebook", "comprobarFacebook", r_conFacebook, 1500},
    {"crearPartido", "crearPartido", r_versus, 1500},
    {"descargarPartido2", "descargarMazo", r_juegoCartas, 1500},
    {"finalizarPartido", "finalizarPartido", r_finalizarPartido, 1500},
    {"organizarMazo2", "descargarMazo1", r_gestionMazo, 1500},
    {"guardarMazo", "guardarMazo", r_guardarMazo, 1500},
    {"cofre2", "descargarCofre", r_abrirCofre, 1000},
    {"descargarCamiseta", "descargarCamiseta", r_camisetas, 1000},
    {"guardarCamiseta", "guardarCamiseta", r_guardarCamiseta, 1000},
    {"cartasClasificacion", "descargarClasif", r_clasificacion, 1000},
    {"partidosCasa", "descargarCasa", r_partidosCasa, 1000},
    {"partidosFuera", "descargarFuera", r_partidosFuera, 1000},
};

consteval bool todasEnElCable() {
  for (const auto& e : kIndice)
    if (!protocol::has(e.nombre)) return false;
  for (const auto& w : protocol::kEndpoints) {
    bool usada = false;
    for (const auto& e : kIndice) usada = usada || e.nombre == w.name;
    if (!usada) return false;
  }
  return true;
}
static_assert(todasEnElCable(),
              "every row names an endpoint of the wire, and every endpoint has a row");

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
