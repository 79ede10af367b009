/*
 * Sends the level range and balance that botonCofre::accion stored, together with the player's id,
 * and turns the reply into a card on the screen. The request leaves in onCreate; the card exists
 * only once atenderRespuesta has read the reply.
 */
#include "game/squad/descargar_cofre.h"

#include "game/match/animaciones.h"
#include "game/match/carta_jugador.h"
#include "game/shell/guardado.h"
#include "game/shell/redondeo.h"

namespace game {

namespace {
constexpr float kCentroX = platform::kScreenWidth / 2.0f;
constexpr float kCentroY = platform::kScreenHeight / 2.0f;
}  // namespace

descargarCofre::descargarCofre(Juego& j) : Controlador(j, fila("descargarCofre")) {}

void descargarCofre::onCreate() {
  std::string idJugador;
  {
    Guardado gd(j.s.ini);
    idJugador = gd.texto(claves::config::idJugador, "123456");
    nMax = redondear(gd.numero(claves::carta::MAX, 5));
    nMin = redondear(gd.numero(claves::carta::MIN, 5));
    precio = redondear64(gd.numero(claves::config::dinero, 100));
  }
  enviar(Consulta()
             .texto("idJugador", idJugador)
             .numero("max", nMax)
             .numero("min", nMin)
             .numero("precio", precio));
}

void descargarCofre::atenderRespuesta() {
  LectorRegistros r = lector();
  const double nivel = r.numero("nivel");
  const double forma = r.numero("forma");
  const std::string nombre = r.texto("nombre");
  const int pos = r.entero("pos");
  const int clima = r.entero("clima");

  // The card keeps the shirt it is made with: a chest card belongs to no club yet.
  cartaJugador* c = j.crear<cartaJugador>(kCentroX, kCentroY);
  // Positions count from 1 and frames from 0, so position 1 shows frame 0.
  c->imageIndex = static_cast<float>(pos - 1);
  c->pos = pos;
  c->clima = clima;
  c->nombre = nombre;
  c->forma = redondear(forma);
  // A new card starts at its full form.
  c->formaMax = c->forma;
  c->nivelMax = redondear(nivel);
  // Scaled from the unrounded reply values, while nivelMax keeps the rounded level without the
  // form applied.
  c->nivel = escalarPorForma(nivel, forma);
  j.crear<animacionInvocar>(kCentroX, kCentroY);
}

}  // namespace game
