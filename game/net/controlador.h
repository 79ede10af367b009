#pragma once
#include <string>
#include <string_view>

#include "game/net/direccion.h"
#include "game/net/lector.h"
#include "game/shell/juego.h"

namespace game {

// Where a controller shows the waiting spinner.
enum class Espera {
  Centro,           // centred on the screen
  AlturaPropia,     // centred horizontally, at the controller's own height
  VeloNegro,        // centred, over a black veil at 80 % opacity
  Ninguna,
};

// A screen controller: sends one request when made, waits for the completion
// with its own id, reads the reply in the next frame, and restarts its screen
// when no usable reply has come within its limit.
class Controlador : public Objeto {
 public:
  Controlador(Juego& j, std::string endpoint, int limite, Espera espera = Espera::Centro);

  void onHttp(const platform::HttpEvent& e) override;
  void onStep() override;
  void onDraw() override;

  int descarga = 0;   // 0 waiting, 1 reply arrived, 2 handled
  int contador = 0;   // frames waited
  int peticion = -1;  // request id
  std::string texaco1;

 protected:
  // Builds the address from the build settings and sends it.
  void enviar(const Consulta& q);
  // Reads the reply and acts on it; descarga becomes 2 afterwards.
  virtual void atenderRespuesta() = 0;
  // What the controller draws besides the spinner.
  virtual void dibujar() {}
  // Extra per-frame behaviour of a controller, after the request's own.
  virtual void paso() {}

  LectorRegistros lector() { return LectorRegistros(texaco1); }
  const std::string& endpoint() const { return endpoint_; }

  int limite_;
  Espera espera_;
  float esperaImagen_ = 0;

 private:
  std::string endpoint_;
};

}  // namespace game
