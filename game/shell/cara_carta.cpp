/*
 * Draws a card in each of its variants. dibujarCarta picks the measures, frame tier, level colour
 * and name text, and cara paints the layers from back to front with them. The two tables of
 * measures let that one routine serve the full and the half-size face. Empty slots bypass it and
 * show just the card back.
 */
#include "game/shell/cara_carta.h"

#include <algorithm>

#include "game/shell/camiseta.h"
#include "game/shell/fuentes.h"
#include "game/shell/texto.h"

namespace game {

namespace {

using platform::Color;
using platform::kBlack;
using platform::kWhite;

void imagen(platform::Canvas& c, std::string_view sprite, int frame, float x, float y,
            float escala = 1, float alpha = 1) {
  platform::SpriteDraw d;
  d.sprite = sprite;
  d.frame = frame;
  d.x = x;
  d.y = y;
  d.xscale = d.yscale = escala;
  d.alpha = alpha;
  c.drawSprite(d);
}

// The art has a fixed number of tiers; a level beyond them keeps the richest frame.
int marcoDisponible(platform::Canvas& c, std::string_view sprite, int tier) {
  // Frames count from 0: with 4 frames, tier 6 gives frame 3. A sprite that reports no frames
  // keeps the tier as it is, since the limit would otherwise be -1.
  const int frames = c.sprite(sprite).frames;
  return frames > 0 ? std::min(tier, frames - 1) : tier;
}

// The dy values are offsets from the card's centre, negative ones upwards. A new measure has to be
// added at the same place in both tables, which are filled by position.
struct Medidas {
  std::string_view fondo, marco;
  float escalaCamiseta, escalaClima;
  float dyNivel, dyNombre, dyClima, dyForma;
  int fuente;
  float
      cajaNombre;  // the card's width less a pixel each side; a longer name steps down, then is cut
};
constexpr Medidas kGrande{
    "Spr_cartasFondo", "Spr_cartaSup", 0.6f, 1.0f, -80, -30, 25, 100, kFont2, 118};
constexpr Medidas kMitad{
    "Spr_cartasFondo50", "Spr_cartaSup50", 0.3f, 0.5f, -40, -15, 12, 50, kFont5, 61};

void cara(platform::Canvas& c, const Carta& k, float x, float y, const Medidas& m, int tier,
          Color colorNivel, const std::string& nombre) {
  // pos counts from 1 and frames from 0, so pos 1 draws frame 0. Later layers cover earlier ones,
  // so the frame must follow the shirt and the texts must follow the frame.
  imagen(c, m.fondo, k.pos - 1, x, y);
  dibujarCamiseta(c, x, y, m.escalaCamiseta, k.camiseta());
  imagen(c, m.marco, marcoDisponible(c, m.marco, tier), x, y);
  centrarTexto(c);
  textoColor(c, x, y + m.dyNivel, 2, std::to_string(k.nivel), colorNivel, kWhite, m.fuente);
  textoColorEnCaja(c, x, y + m.dyNombre, 2, nombre, kBlack, kWhite, m.fuente, m.cajaNombre);
  imagen(c, "Spr_tiempoClima", k.clima, x, y + m.dyClima, m.escalaClima);
  textoColor(c, x, y + m.dyForma, 2, std::to_string(k.forma), colorForma(k.forma), kBlack,
             m.fuente);
}

}  // namespace

void dibujarCarta(platform::Canvas& c, const Carta& k, float x, float y, Variante v, int tiempo,
                  bool conPrecio) {
  const int tier = marcoNivel(k.nivel);
  switch (v) {
    case Variante::Mano:
    case Variante::Cofre:
    case Variante::HuecoOcupado:
      cara(c, k, x, y, kGrande, tier, colorNivelClima(k.clima, tiempo), k.nombre);
      break;
    case Variante::Ruleta:
      // Tier 0 whatever the level, while the level's number and colour are still the card's own.
      cara(c, k, x, y, kGrande, 0, colorNivelClima(k.clima, tiempo), k.nombre);
      break;
    case Variante::Mazo:
      // estado is part of the name text, so "ANA" with estado 3 is fitted to the name box as "ANA
      // 3".
      cara(c, k, x, y, kGrande, tier, kBlack, k.nombre + " " + std::to_string(k.estado));
      // The other variants ignore conPrecio.
      if (conPrecio) dibujarPrecio(c, k.precio, x, y);
      break;
    case Variante::Alineacion:
      cara(c, k, x, y, kMitad, tier, kBlack, k.nombre);
      break;
    case Variante::HuecoVacioJugador:
      imagen(c, "Spr_cartaReverso", 0, x, y, 1, 0.5f);
      break;
    case Variante::HuecoVacioRival:
      imagen(c, "Spr_cartaReverso", 0, x, y);
      break;
  }
}

void dibujarPrecio(platform::Canvas& c, std::int64_t precio, float x, float y) {
  // Set here as well as in cara, because a screen can draw the price without a card before it.
  centrarTexto(c);
  textoColor(c, x - 75, y - 100, 2, "$ " + std::to_string(precio), kNaranja, kBlack, kFont2);
}

}  // namespace game
