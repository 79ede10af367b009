/*
 * Carries one server request from sending to handling. enviar sets descarga to 0, onHttp keeps a
 * usable reply or a refusal and sets it to 1, and the next onStep lets atender deal with it and
 * sets it to 2. If nothing usable comes in time, onStep restarts the room. Subclasses plug in
 * through atenderRespuesta, atenderRechazo, paso and dibujar.
 */
#include "game/net/controlador.h"

namespace game {

Controlador::Controlador(Juego& j, const EntradaIndice& fila, Espera espera)
    : Controlador(j, std::string(fila.nombre), fila.limite, espera) {}

Controlador::Controlador(Juego& j, std::string endpoint, int limite, Espera espera)
    : Objeto(j), limite_(limite), espera_(espera), endpoint_(std::move(endpoint)) {}

bool esRechazo(int status) { return status >= 400 && status <= 499; }

int enviarSinEspera(Juego& j, std::string_view endpoint, const Consulta& q) {
  return j.s.http.get(direccionPeticion(j.cfg, endpoint, q));
}

void Controlador::enviar(const Consulta& q) {
  // All of the wait's state is cleared, so a handler may call this again and get a full time limit
  // for the new request.
  descarga = 0;
  contador = 0;
  rechazo_ = 0;
  peticion = j.s.http.get(direccionPeticion(j.cfg, endpoint_, q));
  enviada_ = true;
}

void Controlador::enviarConTraza(const Consulta& q) {
  trace(direccionParaTraza(j.cfg, endpoint_, q));
  enviar(q);
}

void Controlador::onHttp(const platform::HttpEvent& e) {
  // Only our own request, and only its first successful completion: a later
  // one could not be read before the reply is handled anyway.
  if (!enviada_ || e.id != peticion || descarga != 0) return;
  // Status 0 is the successful completion here, not an HTTP code.
  if (e.status == 0) {
    texaco1.assign(e.body, 0, kMaxRespuesta);
    descarga = 1;
  } else if (esRechazo(e.status) && anteRechazo() != AnteRechazo::Esperar) {
    rechazo_ = e.status;
    descarga = 1;
  }
  // Anything else is still under way or failed: the time limit decides.
}

void Controlador::atender() {
  // The id tells whether the handler sent again: if it changed, enviar has already put descarga
  // back to 0, and setting 2 would make onHttp ignore the new reply.
  const int enviadaAntes = peticion;
  if (rechazo_ == 0) {
    atenderRespuesta();
  } else {
    trace("refused " + std::to_string(rechazo_) + ": " + endpoint_);
    switch (anteRechazo()) {
      case AnteRechazo::ComoRespuesta:
        atenderRespuesta();
        break;
      case AnteRechazo::AlMenu:
        j.irA(r_menu);
        break;
      case AnteRechazo::Propio:
        atenderRechazo();
        break;
      case AnteRechazo::Esperar:
        break;
    }
  }
  // A handler that sent a new request waits for that one.
  if (peticion == enviadaAntes) descarga = 2;
}

void Controlador::onStep() {
  ++pasosEspera_;
  if (descarga == 1) {
    atender();
  } else if (descarga == 0) {
    // With a limit of 3 the room restarts on the fourth waiting step. The return keeps paso from
    // running after that.
    if (++contador > limite_) {
      j.reiniciarSala();
      return;
    }
  }
  paso();
}

void Controlador::onDraw() {
  if (descarga != 2 && espera_ != Espera::Ninguna) {
    platform::Canvas& c = canvas();
    const float cx = platform::kScreenWidth / 2.0f;
    const float cy = espera_ == Espera::AlturaPropia ? y : platform::kScreenHeight / 2.0f;
    if (espera_ == Espera::VeloNegro) {
      platform::SpriteDraw veil;
      veil.sprite = "Spr_bloqueNegro";
      const auto& info = c.sprite("Spr_bloqueNegro");
      veil.x = cx;
      veil.y = platform::kScreenHeight / 2.0f;
      // The picture is stretched to the screen's size; a width or height of 0 gives scale 1
      // instead of a division by zero.
      veil.xscale = info.width > 0 ? platform::kScreenWidth / static_cast<float>(info.width) : 1;
      veil.yscale = info.height > 0 ? platform::kScreenHeight / static_cast<float>(info.height) : 1;
      veil.alpha = 0.8f;
      c.drawSprite(veil);
    }
    platform::SpriteDraw d;
    d.sprite = "Spr_wait";
    d.frame = pasosEspera_ / 5;  // 0.2 images a frame, counted without float drift
    d.x = cx;
    d.y = cy;
    c.drawSprite(d);
  }
  // Drawn last, so the controller's own picture lies over the veil and the spinner.
  dibujar();
}

}  // namespace game
