/*
 * Checks how a query becomes a request address: how values are escaped, how numbers are written
 * and how the pieces are joined. The first tests call the address functions directly with a
 * made-up Config. The last one sends the same kind of query through a probe controller and
 * compares what the server received with what was logged. The logged form must lack the access
 * value that the sent form carries.
 */
#include <gtest/gtest.h>

#include "game/net/direccion.h"
#include "tests/net/sonda.h"

using game::Consulta;
using testing_support::Harness;

namespace {

struct CasoCodigo {
  const char* valor;
  const char* enviado;
};

TEST(Direccion, LettersDigitsAndPlainNumbersPassEveryOtherByteIsEscaped) {
  // Escaping works on bytes, not characters: Ñ is C3 91 in UTF-8 and becomes %C3%91. Dot,
  // underscore and tilde are escaped as well, although general URL rules would let them through,
  // while the minus of a number passes.
  const CasoCodigo casos[] = {
      {"Los Tigres Ñ", "Los%20Tigres%20%C3%91"},
      {"abcXYZ0189", "abcXYZ0189"},
      {"1234567890123456", "1234567890123456"},
      {"-15", "-15"},
      {"", ""},
      {"a&b=c?d#e", "a%26b%3Dc%3Fd%23e"},
      {"100%", "100%25"},
      {"a+b/c", "a%2Bb%2Fc"},
      {"x.y_z~", "x%2Ey%5Fz%7E"},
      {"|\n", "%7C%0A"},
      {"Peña \xC3\xA1", "Pe%C3%B1a%20%C3%A1"},
  };
  for (const auto& c : casos) EXPECT_EQ(game::codificar(c.valor), c.enviado) << c.valor;
}

TEST(Direccion, NumbersAreWrittenInPlainDecimalWithoutFraction) {
  // Negative zero loses its sign, and the fifteen-digit case would come out in exponent form, with
  // digits lost, under a default six-digit format.
  const std::pair<double, const char*> casos[] = {
      {1500, "1500"}, {0, "0"},           {-0.0, "0"},
      {-3, "-3"},     {100000, "100000"}, {123456789012345.0, "123456789012345"},
      {2.5, "2.5"},
  };
  for (const auto& [v, t] : casos) EXPECT_EQ(game::numeroComoTexto(v), t) << v;
}

TEST(Direccion, AddressIsBaseEndpointAccessValueThenKeysInOrder) {
  // The # matters: left raw, it would start the URL's fragment and cut off the rest of the query,
  // so the access value must be escaped like any other.
  const game::Config cfg{"juego.example:8443", "Zq7#x"};
  Consulta q;
  // Sent as text, the id keeps its leading zeros; as a number it would become 12. The keys go out
  // in the order of these calls.
  q.texto("idJugador", "0012")
      .numero("d1", 4)
      .numero("c1", 0)
      .numero("c2", 24)
      .texto("nombre", "Los Tigres Ñ");
  EXPECT_EQ(game::direccionPeticion(cfg, "guardarCamiseta", q),
            "https://juego.example:8443/resources/prueba/kalto/guardarCamiseta.php"
            "?valid=Zq7%23x&idJugador=0012&d1=4&c1=0&c2=24&nombre=Los%20Tigres%20%C3%91");
  EXPECT_EQ(game::direccionPeticion(cfg, "organizarMazo2", Consulta().texto("idJugador", "5")),
            "https://juego.example:8443/resources/prueba/kalto/organizarMazo2.php?valid=Zq7%23x"
            "&idJugador=5");
}

TEST(Direccion, TracedAddressLeavesTheAccessValueOut) {
  const game::Config cfg{"juego.example", "kAlt0"};
  Consulta q;
  q.texto("idJugador", "77").numero("dinero", 250).numero("total", 2);
  // With the access value gone, the first key takes over the question mark. The empty query below
  // therefore ends at .php with no question mark at all.
  EXPECT_EQ(game::direccionParaTraza(cfg, "guardarMazo", q),
            "https://juego.example/resources/prueba/kalto/guardarMazo.php"
            "?idJugador=77&dinero=250&total=2");
  EXPECT_EQ(game::direccionParaTraza(cfg, "guardarMazo", Consulta()),
            "https://juego.example/resources/prueba/kalto/guardarMazo.php");
}

TEST(Direccion, QueryReachesTheServerKeyForKeyAndTheTraceHidesTheAccessValue) {
  Harness h;
  h.server.silence("guardarCamiseta");
  Consulta q;
  q.texto("idJugador", "5711202610203")
      .numero("d1", 26)
      .numero("c1", 3)
      .numero("c2", 17)
      .texto("nombre", "Los Tigres Ñ");
  // The final true makes the probe send with enviarConTraza, which is what puts the address in the
  // log, and q replaces the default query built from the row.
  net_test::salaConSonda(h, game::r_guardarCamiseta, game::fila("guardarCamiseta"),
                         game::Espera::Centro, q, true);
  h.start(game::r_guardarCamiseta);

  const auto* r = h.server.last("guardarCamiseta");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->url,
            "https://cartas.test/resources/prueba/kalto/guardarCamiseta.php?valid=abcde"
            "&idJugador=5711202610203&d1=26&c1=3&c2=17&nombre=Los%20Tigres%20%C3%91");
  EXPECT_EQ(r->keys(),
            (std::vector<std::string>{"valid", "idJugador", "d1", "c1", "c2", "nombre"}));
  // The value is compared in its decoded form, so this proves the round trip that the raw URL
  // above cannot.
  EXPECT_EQ(r->value("nombre"), "Los Tigres Ñ");

  const std::string traza =
      "https://cartas.test/resources/prueba/kalto/guardarCamiseta.php"
      "?idJugador=5711202610203&d1=26&c1=3&c2=17&nombre=Los%20Tigres%20%C3%91";
  EXPECT_TRUE(h.log.has(traza));
  // Every logged line is searched, not only the traced address, so the access value cannot slip
  // out through another message.
  for (const auto& line : h.log.lines) EXPECT_EQ(line.find("abcde"), std::string::npos) << line;
  EXPECT_TRUE(h.texts().empty());  // nothing of the request reaches the player
}

}  // namespace
