#pragma once

// Where the match board stands on the 1024x768 screen.
namespace game::disposicion {

// The hand row: up to five cards from x 160, 128 px apart.
inline constexpr float kManoY = 620;
inline constexpr float kManoX = 160;
inline constexpr float kManoPaso = 128;
// Cards not in the shown group wait here, off the screen.
inline constexpr float kFueraX = -400;

// The middle band: the player's pair on the left, the computer's on the right,
// a sum star between the cards of each pair and the ball between the pairs.
// The slots end where a raised hand card begins (620 - 120 - 128), so a press on
// the raised card never lands on a slot as well.
inline constexpr float kMesaY = 252;
inline constexpr float kObjetivoX[5] = {0, 150, 370, 654, 874};
inline constexpr float kEstrellaX[3] = {0, 260, 764};
inline constexpr float kPelotaX = 512;
inline constexpr float kPelotaY = kMesaY;

inline constexpr float kMarcadorX = 512, kMarcadorY = 66;
inline constexpr float kCronoX = 960, kCronoY = 52;
inline constexpr float kListarX = 830, kListarY = kManoY;

}  // namespace game::disposicion
