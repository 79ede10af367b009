#include "game/net/controlador.h"

namespace game {

Controlador::Controlador(Juego& j, std::string endpoint, int limite, Espera espera)
    : Objeto(j), limite_(limite), espera_(espera), endpoint_(std::move(endpoint)) {}

void Controlador::enviar(const Consulta& q) {
  descarga = 0;
  contador = 0;
  peticion = j.s.http.get(direccionPeticion(j.cfg, endpoint_, q));
}

void Controlador::onHttp(const platform::HttpEvent& e) {
  if (e.id != peticion || descarga != 0) return;
  if (e.status != 0) return;  // still under way or failed: the time limit decides
  texaco1 = e.body;
  descarga = 1;
}

void Controlador::onStep() {
  if (descarga == 1) {
    atenderRespuesta();
    descarga = 2;
  } else if (descarga == 0) {
    if (++contador > limite_) {
      j.reiniciarSala();
      return;
    }
  }
  esperaImagen_ += 0.2f;
  paso();
}

void Controlador::onDraw() {
  if (descarga != 2 && espera_ != Espera::Ninguna) {
    platform::Canvas& c = canvas();
    float cy = espera_ == Espera::AlturaPropia ? y : platform::kScreenHeight / 2.0f;
    if (espera_ == Espera::VeloNegro) {
      platform::SpriteDraw veil;
      veil.sprite = "Spr_bloqueNegro";
      const auto& info = c.sprite("Spr_bloqueNegro");
      veil.x = platform::kScreenWidth / 2.0f;
      veil.y = platform::kScreenHeight / 2.0f;
      veil.xscale = info.width > 0 ? platform::kScreenWidth / info.width : 1;
      veil.yscale = info.height > 0 ? platform::kScreenHeight / info.height : 1;
      veil.alpha = 0.8f;
      c.drawSprite(veil);
    }
    platform::SpriteDraw d;
    d.sprite = "Spr_wait";
    d.frame = static_cast<int>(esperaImagen_);
    d.x = platform::kScreenWidth / 2.0f;
    d.y = cy;
    c.drawSprite(d);
  }
  dibujar();
}

}  // namespace game
