#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "game/net/direccion.h"
#include "game/net/indice.h"
#include "game/net/lector.h"
#include "game/shell/juego.h"

namespace game {

// Where a controller shows the waiting spinner.
enum class Espera {
  Centro,        // centred on the screen
  AlturaPropia,  // centred horizontally, at the controller's own height
  VeloNegro,     // centred, over a black veil at 80 % opacity
  Ninguna,
};

// What a controller does when the server refuses its request (a 4xx reply):
// that is an answer, and sending the same request again would only be refused
// again, so a controller that would otherwise retry for ever moves on.
enum class AnteRechazo {
  Esperar,        // as for no reply: the time limit decides
  ComoRespuesta,  // an upload whose reply is not read: go on as on success
  AlMenu,         // a screen that fetches what it shows: back to the main menu
  Propio,         // the controller's own atenderRechazo()
};

// A completion status that is the server's refusal: an HTTP status 400 to 499.
bool esRechazo(int status);

// Replies longer than this are cut before they are read: far more than any
// reply of the game, and little enough to read within one frame.
inline constexpr std::size_t kMaxRespuesta = 1u << 20;

// A screen controller: sends one request when made, waits for the completion
// with its own id, reads the reply in the next step, and restarts its screen
// when no usable reply has come within its limit. Failures never show: the
// spinner keeps turning until the restart sends the request again.
class Controlador : public Objeto {
 public:
  // A controller of the endpoint index: endpoint and time limit come from its
  // row, e.g. Controlador(j, fila("descargarCofre")).
  Controlador(Juego& j, const EntradaIndice& fila, Espera espera = Espera::Centro);
  // An endpoint outside the index, with its own limit.
  Controlador(Juego& j, std::string endpoint, int limite, Espera espera = Espera::Centro);

  void onHttp(const platform::HttpEvent& e) override;
  void onStep() override;
  void onDraw() override;

  int descarga = 0;   // 0 waiting, 1 reply arrived, 2 handled
  int contador = 0;   // frames waited
  int peticion = -1;  // request id
  std::string texaco1;

  int limite() const { return limite_; }

 protected:
  // Builds the address from the build settings and sends it. Call once, from
  // onCreate: only a restart of the screen sends again.
  void enviar(const Consulta& q);
  // The same, first writing the address without the access value to the debug
  // console (the squad and shirt uploads do this).
  void enviarConTraza(const Consulta& q);
  // Reads the reply and acts on it; descarga becomes 2 afterwards.
  virtual void atenderRespuesta() = 0;
  // What the controller draws besides the spinner.
  virtual void dibujar() {}
  // Extra per-frame behaviour of a controller, after the request's own.
  virtual void paso() {}
  // How a refusal is met; see AnteRechazo.
  virtual AnteRechazo anteRechazo() const { return AnteRechazo::Esperar; }
  // A refusal met by the controller itself, in the frame after it came. It may
  // send a new request (enviar), which then is awaited as the first was.
  virtual void atenderRechazo() {}

  // A reader of the reply, held to the endpoint's layout on the wire.
  LectorRegistros lector() { return LectorRegistros(texaco1, protocol::find(endpoint_)); }
  const std::string& endpoint() const { return endpoint_; }

  int limite_;
  Espera espera_;
  int pasosEspera_ = 0;  // steps since creation; the spinner shows one image per 5

 private:
  void atender();

  std::string endpoint_;
  bool enviada_ = false;
  int rechazo_ = 0;  // the refusal's status, while it waits to be met
};

// Sends a request whose completion no controller waits for (every controller
// ignores an id that is not its own); returns the request id.
int enviarSinEspera(Juego& j, std::string_view endpoint, const Consulta& q);

}  // namespace game
