/*
 * Writes values through the key constants with Guardado, then looks them up in the saved file by
 * plain section and name, so that a misspelt or misplaced key shows up. Some are read back through
 * Guardado as well, and a second test asks for absent keys to see the caller's default returned.
 * The same tables drive the writing and the checking, so their order ties each number to its key.
 */
#include "game/shell/guardado.h"

#include <gtest/gtest.h>

#include "game/shell/claves.h"
#include "tests/support/harness.h"

using testing_support::Harness;
namespace k = game::claves;

// Each named key lands in the file under its section and spelling, with its kind.
TEST(Claves, EveryKeyIsWrittenWhereItsReadersLookAndReadsBack) {
  // Pairs a numeric key with the section and name expected in the file, spelled out by hand so
  // that the constant is not checked against itself.
  struct Numero {
    k::ClaveNumero clave;
    const char* seccion;
    const char* nombre;
  };
  const Numero numeros[] = {
      {k::config::fb, "CONFIG", "fb"},       {k::config::d1, "CONFIG", "d1"},
      {k::config::c1, "CONFIG", "c1"},       {k::config::c2, "CONFIG", "c2"},
      {k::config::exp, "CONFIG", "exp"},     {k::config::dinero, "CONFIG", "dinero"},
      {k::config::nivel, "CONFIG", "nivel"}, {k::versus::d1, "VERSUS", "d1"},
      {k::versus::c1, "VERSUS", "c1"},       {k::versus::c2, "VERSUS", "c2"},
      {k::versus::nivel, "VERSUS", "nivel"}, {k::part::ataque, "PART", "ataque"},
      {k::part::defensa, "PART", "defensa"}, {k::part::gf, "PART", "gf"},
      {k::part::gc, "PART", "gc"},           {k::part::resul, "PART", "resul"},
      {k::part::aumento, "PART", "aumento"}, {k::mazo::TOT, "MAZO", "TOT"},
      {k::camiseta::d1, "CAMISETA", "d1"},   {k::camiseta::c1, "CAMISETA", "c1"},
      {k::camiseta::c2, "CAMISETA", "c2"},   {k::carta::PRE, "CARTA", "PRE"},
      {k::carta::MIN, "CARTA", "MIN"},       {k::carta::MAX, "CARTA", "MAX"},
  };
  struct Texto {
    k::ClaveTexto clave;
    const char* seccion;
    const char* nombre;
  };
  const Texto textos[] = {
      {k::config::idJugador, "CONFIG", "idJugador"},
      {k::config::idJugadorFB, "CONFIG", "idJugadorFB"},
      {k::config::equipo, "CONFIG", "equipo"},
      {k::config::idPartido, "CONFIG", "idPartido"},
      {k::versus::equipo, "VERSUS", "equipo"},
      {k::camiseta::nombre, "CAMISETA", "nombre"},
  };
  Harness h;
  {
    game::Guardado gd(h.ini());
    int v = 1;
    // The numbers run from 1 in table order and never repeat, so a value stored under the wrong
    // key is noticed: fb gets 1, dinero 6 and gf 14.
    for (const auto& n : numeros) gd.escribir(n.clave, v++);
    // The leading space, equals sign and semicolon can all be mangled by an INI reader, so they
    // show whether text survives unchanged.
    for (const auto& t : textos) gd.escribir(t.clave, std::string(" ") + t.nombre + " =;");
    gd.escribir(k::seccion::MAZO, k::mazo::cartaN(12), 777);
    gd.escribir(k::seccion::MAZO, k::mazo::estadoN(12), 1);
  }
  const auto s = h.save();
  int v = 1;
  for (const auto& n : numeros) {
    SCOPED_TRACE(std::string(n.seccion) + "/" + n.nombre);
    EXPECT_EQ(s.number(n.seccion, n.nombre), std::optional<double>(v++));
  }
  for (const auto& t : textos) {
    SCOPED_TRACE(std::string(t.seccion) + "/" + t.nombre);
    EXPECT_EQ(s.text(t.seccion, t.nombre), std::string(" ") + t.nombre + " =;");
    EXPECT_FALSE(s.number(t.seccion, t.nombre).has_value());  // stored as text
  }
  EXPECT_EQ(s.number("MAZO", "CARTA12"), std::optional<double>(777));
  EXPECT_EQ(s.number("MAZO", "ESTADO12"), std::optional<double>(1));

  game::Guardado gd(h.ini());
  EXPECT_EQ(gd.numero(k::config::dinero, -1), 6);
  EXPECT_EQ(gd.texto(k::config::idJugador, "123456"), " idJugador =;");
  EXPECT_EQ(gd.numero(k::part::gf, 5), 14);
}

TEST(Claves, AMissingKeyYieldsTheReadersOwnDefault) {
  Harness h;
  game::Guardado gd(h.ini());
  EXPECT_EQ(gd.numero(k::config::dinero, 100000), 100000);
  // Same absent key, other default: had the read above stored its 100000, this one would not give
  // 100.
  EXPECT_EQ(gd.numero(k::config::dinero, 100), 100);
  EXPECT_EQ(gd.texto(k::config::idJugador, "0"), "0");
  EXPECT_EQ(gd.texto(k::config::idJugador, "123456"), "123456");
}
