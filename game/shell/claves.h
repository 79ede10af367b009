#pragma once
#include <string>
#include <string_view>

namespace game::claves {

// Every section and key of the save file, spelled once. A key carries its kind:
// each key always holds the same kind of value, so a number key cannot be read
// or written as text by mistake (see the overloads of Guardado).
struct ClaveNumero {
  std::string_view seccion, nombre;
};
struct ClaveTexto {
  std::string_view seccion, nombre;
};
// The three indices of a shirt: design, first and second colour.
struct ClavesCamiseta {
  ClaveNumero d1, c1, c2;
};

namespace seccion {
inline constexpr std::string_view CONFIG = "CONFIG";
inline constexpr std::string_view VERSUS = "VERSUS";
inline constexpr std::string_view PART = "PART";
inline constexpr std::string_view MAZO = "MAZO";
inline constexpr std::string_view CAMISETA = "CAMISETA";
inline constexpr std::string_view CARTA = "CARTA";
}  // namespace seccion

// The player and the current run.
namespace config {
inline constexpr ClaveTexto idJugador{seccion::CONFIG, "idJugador"};
inline constexpr ClaveNumero fb{seccion::CONFIG, "fb"};
inline constexpr ClaveTexto idJugadorFB{seccion::CONFIG, "idJugadorFB"};
inline constexpr ClaveNumero d1{seccion::CONFIG, "d1"};
inline constexpr ClaveNumero c1{seccion::CONFIG, "c1"};
inline constexpr ClaveNumero c2{seccion::CONFIG, "c2"};
// The club's shirt as the server last sent it; squad and match cards wear it.
inline constexpr ClavesCamiseta camisetaClub{d1, c1, c2};
inline constexpr ClaveNumero exp{seccion::CONFIG, "exp"};
inline constexpr ClaveNumero dinero{seccion::CONFIG, "dinero"};
inline constexpr ClaveNumero nivel{seccion::CONFIG, "nivel"};
inline constexpr ClaveTexto equipo{seccion::CONFIG, "equipo"};
inline constexpr ClaveTexto idPartido{seccion::CONFIG, "idPartido"};
}  // namespace config

// The opponent of the current match.
namespace versus {
inline constexpr ClaveTexto equipo{seccion::VERSUS, "equipo"};
inline constexpr ClaveNumero d1{seccion::VERSUS, "d1"};
inline constexpr ClaveNumero c1{seccion::VERSUS, "c1"};
inline constexpr ClaveNumero c2{seccion::VERSUS, "c2"};
inline constexpr ClavesCamiseta camisetaRival{d1, c1, c2};
inline constexpr ClaveNumero nivel{seccion::VERSUS, "nivel"};
}  // namespace versus

// The match just played.
namespace part {
inline constexpr ClaveNumero ataque{seccion::PART, "ataque"};
inline constexpr ClaveNumero defensa{seccion::PART, "defensa"};
inline constexpr ClaveNumero gf{seccion::PART, "gf"};
inline constexpr ClaveNumero gc{seccion::PART, "gc"};
inline constexpr ClaveNumero resul{seccion::PART, "resul"};
inline constexpr ClaveNumero aumento{seccion::PART, "aumento"};
}  // namespace part

// The squad to upload. "CARTA<n>" and "ESTADO<n>" count from 1 with no separator.
namespace mazo {
inline constexpr ClaveNumero TOT{seccion::MAZO, "TOT"};
inline std::string cartaN(int n) { return "CARTA" + std::to_string(n); }
inline std::string estadoN(int n) { return "ESTADO" + std::to_string(n); }
}  // namespace mazo

// The shirt to upload.
namespace camiseta {
inline constexpr ClaveNumero d1{seccion::CAMISETA, "d1"};
inline constexpr ClaveNumero c1{seccion::CAMISETA, "c1"};
inline constexpr ClaveNumero c2{seccion::CAMISETA, "c2"};
inline constexpr ClaveTexto nombre{seccion::CAMISETA, "nombre"};
}  // namespace camiseta

// The chest being opened.
namespace carta {
inline constexpr ClaveNumero PRE{seccion::CARTA, "PRE"};
inline constexpr ClaveNumero MIN{seccion::CARTA, "MIN"};
inline constexpr ClaveNumero MAX{seccion::CARTA, "MAX"};
}  // namespace carta

}  // namespace game::claves
