#pragma once
#include <array>

#include "game/squad/mazo.h"
#include "platform/types.h"

namespace game::mazo {

// The list row along the bottom: a page of full-size cards, 128 px apart.
inline constexpr float kFilaLista = 640;
inline constexpr std::array<float, game::kPorPagina> kColumnas{224, 352, 480, 608, 736};
// List cards off the shown page wait here, right of the screen.
inline constexpr float kFueraLista = 2000;
// The selection marker and its two buttons wait here while nothing is selected.
inline constexpr float kAparcado = -1000;

// The lineup: two rows of half-size cards, each position group from its own start.
inline constexpr float kFilaArriba = 140;  // goalkeepers and midfielders
inline constexpr float kFilaAbajo = 308;   // defenders and forwards
inline constexpr float kInicioIzq = 101;   // goalkeepers, defenders
inline constexpr float kInicioDer = 566;   // midfielders, forwards
inline constexpr float kPasoAlineacion = 86;

// A selected card stands this far above its rest line at once and sinks back
// kPaso a frame once let go.
inline constexpr float kSubida = 128;
inline constexpr float kPaso = 16;
inline constexpr float kEstelaSobre = 230;   // marker above the rest line
inline constexpr float kBotonesSobre = 170;  // add and sell above the rest line
// Add right, sell left of the card, their art clear of the raised card's edge so
// that one press never lands on both.
inline constexpr float kBotonesLado = 98;

// The lineup counter, right of the screen's centre, at the top.
inline constexpr float kContadorX = platform::kScreenWidth / 2.0f + 90;
inline constexpr float kContadorY = 25;

// Drawing layers, front to back. List cards lie in front of lineup cards; the
// marker and the buttons over the cards; the lineup notice over everything.
inline constexpr int kCapaAviso = -1000;
inline constexpr int kCapaControlador = -50;
inline constexpr int kCapaBotonesSeleccion = -30;
inline constexpr int kCapaEstela = -20;
inline constexpr int kCapaDelante = -10;
inline constexpr int kCapaDetras = 10;

// Fixed controls, placed clear of the lineup rows (the top row's cards reach up
// to 80 px) so that no lineup card can hide under them, and clear of the counter.
inline constexpr float kFlechaIzqX = 90, kFlechaDerX = 870;
inline constexpr float kSalirX = 976, kSalirY = 46;  // the whole button on the screen
inline constexpr float kPanelX = 72, kPanelY = 32;

}  // namespace game::mazo
