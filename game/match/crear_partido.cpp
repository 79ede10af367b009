/*
 * Asks the server for a match, presents the two clubs and then goes on to the card game. onCreate
 * sends the player's id; atenderRespuesta dresses both panels, saves the data and starts the alarm
 * that changes the room. The panels must exist when onLinked runs, because the reply is written
 * through its pointers without a check.
 */
#include "game/match/crear_partido.h"

#include "game/net/direccion.h"
#include "game/net/indice.h"
#include "game/shell/camiseta.h"
#include "game/shell/fuentes.h"
#include "game/shell/guardado.h"
#include "game/shell/paleta.h"
#include "game/shell/texto.h"

namespace game {

namespace {
constexpr const EntradaIndice& kFila = fila("crearPartido");

// Five fields of one club, in reply order.
struct Club {
  std::string nombre;
  int nivel = 0, d1 = 0, c1 = 0, c2 = 0;
};

// Each field is read in a statement of its own, because the reads must follow the reply's order
// and C++ does not fix the order in which function arguments are evaluated.
Club leerClub(LectorRegistros& l) {
  Club c;
  c.nombre = l.texto("nombre");
  c.nivel = l.entero("nivel");
  c.d1 = l.entero("d1");
  c.c1 = l.entero("c1");
  c.c2 = l.entero("c2");
  return c;
}

void vestir(camisetaVersus& panel, const Club& c) {
  panel.nombre = c.nombre;
  panel.numero = std::to_string(c.nivel);
  panel.tipoDisenyo = c.d1;
  panel.color1 = devuelveColorIndice(c.c1);
  panel.color2 = devuelveColorIndice(c.c2);
}
}  // namespace

crearPartido::crearPartido(Juego& j) : Controlador(j, std::string(kFila.nombre), kFila.limite) {}

void crearPartido::onLinked() {
  propio_ = &j.fijo<camisetaVersus1>();
  rival_ = &j.fijo<camisetaVersus2>();
}

void crearPartido::onCreate() {
  std::string id;
  {
    Guardado s(j.s.ini);
    id = s.texto(claves::config::idJugador, "123456");
  }
  enviar(Consulta().texto("idJugador", id));
}

void crearPartido::atenderRespuesta() {
  LectorRegistros l = lector();
  // Both clubs use the same field names on one reader, so the order of these two calls decides
  // which is the player's.
  const Club propio = leerClub(l);
  const Club rival = leerClub(l);
  const std::int64_t exp = l.entero64("exp");
  const std::int64_t dinero = l.entero64("dinero");
  // An id, kept as the text it came as: no number can hold every id whole.
  const std::string idPartido = l.texto("idPartido");

  vestir(*propio_, propio);
  vestir(*rival_, rival);

  Guardado s(j.s.ini);
  s.escribir(claves::config::equipo, propio.nombre);
  // The save keeps palette indices; only the panels get the resolved colours.
  s.escribir(claves::config::d1, propio.d1);
  s.escribir(claves::config::c1, propio.c1);
  s.escribir(claves::config::c2, propio.c2);
  s.escribir(claves::config::nivel, propio.nivel);
  s.escribir(claves::versus::equipo, rival.nombre);
  s.escribir(claves::versus::d1, rival.d1);
  s.escribir(claves::versus::c1, rival.c1);
  s.escribir(claves::versus::c2, rival.c2);
  s.escribir(claves::versus::nivel, rival.nivel);
  s.escribir(claves::config::idPartido, idPartido);
  // A double holds whole numbers exactly up to 2^53, so larger amounts would be rounded.
  s.escribir(claves::config::dinero, static_cast<double>(dinero));
  s.escribir(claves::config::exp, static_cast<double>(exp));

  // Started last, so the room changes only after both clubs and the match id are stored.
  alarm[0] = kEsperaPartido;
}

void crearPartido::onAlarm(int n) {
  if (n == 0) j.irA(r_juegoCartas);
}

// The waiting text stands in the name's place until vestir overwrites it.
camisetaVersus::camisetaVersus(Juego& j, std::string esperando)
    : Objeto(j), nombre(std::move(esperando)) {}

void camisetaVersus::onCreate() {
  sprite = "Spr_panelVersus";
  depth = 20;
}

void camisetaVersus::onDraw() {
  platform::Canvas& c = canvas();
  // The panel is drawn first so that the shirt and texts lie on top of it.
  Objeto::onDraw();
  dibujarCamiseta(c, x, y - 70, 1, tipoDisenyo, color1, color2);
  centrarTexto(c);
  textoColorEnCaja(c, x, y + 80, 2, nombre, platform::kBlack, platform::kWhite, kFont2,
                   kCajaNombre);
  textoColor(c, x, y + 135, 2, numero, platform::kBlack, platform::kWhite, kFont4);
}

}  // namespace game
