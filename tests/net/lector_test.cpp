/*
 * Checks how a bar-separated reply is read, from single fields up to a whole card list.
 * LectorRegistros takes fields from the front of a caller's string and removes what it has read,
 * so the tests compare both the values and what is left behind. Number fields go through parsing,
 * rounding and clamping, each with its own table. List tests ask quedaRegistro before each record,
 * and the final one sends oversized replies through a real screen to check the caps.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "game/net/lector.h"
#include "game/shell/redondeo.h"

using game::FormaRespuesta;
using game::LectorRegistros;

namespace {

// A fixed reply read field by field: 'n' a number, 't' a text.
struct CasoFijo {
  const char* nombre;
  std::string cuerpo;
  // One letter for each read, in order, so "ntn" reads a number, a text and a number.
  std::string lecturas;
  std::vector<std::string> esperado;  // numbers compared through their text
  std::string resto;
};

TEST(LectorRegistros, FixedRepliesReadFieldByField) {
  // A field counts only once its bar is there. In "5|9" the first read takes 5, the second finds
  // no bar and gives 0, and the 9 stays in the buffer. Reading past the end likewise gives 0 or an
  // empty text, not an error.
  const CasoFijo casos[] = {
      {"number, text, number from two fields", "7|abc|", "ntn", {"7", "abc", "0"}, ""},
      {"empty body", "", "ntn", {"0", "", "0"}, ""},
      {"last field lacking its bar", "5|9", "nn", {"5", "0"}, "9"},
      {"text after the last bar is left", "1|2|extra", "nn", {"1", "2"}, "extra"},
      {"what follows the expected fields is not read", "1|2|3|4|", "nn", {"1", "2"}, "3|4|"},
      {"text kept byte for byte", " Peña FC \t|&amp;|", "tt", {" Peña FC \t", "&amp;"}, ""},
      {"empty fields", "||x|", "ntt", {"0", "", "x"}, ""},
  };
  for (const auto& c : casos) {
    std::string buf = c.cuerpo;
    std::vector<std::string> leido;
    {
      // The block ends the reader's life before buf is compared below, so the check sees the
      // buffer as a caller would find it afterwards.
      LectorRegistros r(buf);
      for (char op : c.lecturas) {
        if (op == 't')
          leido.push_back(r.texto());
        else
          leido.push_back(std::to_string(r.entero()));
      }
      EXPECT_EQ(r.resto(), c.resto) << c.nombre;
    }
    EXPECT_EQ(leido, c.esperado) << c.nombre;
    EXPECT_EQ(buf, c.resto) << c.nombre;  // what was read is gone from the buffer
  }
}

TEST(LectorRegistros, ANumberFieldIsADecimalNumberOrReadsZero) {
  // The whole field has to be a plain decimal number, apart from surrounding blanks and a leading
  // sign. A valid start is not enough: "12abc" gives 0, not 12, and so do exponents, hexadecimal,
  // a decimal comma, inf and nan.
  const std::pair<const char*, double> casos[] = {
      {"", 0},       {"12", 12}, {"-3", -3}, {"+4", 4},    {"2.5", 2.5}, {".5", 0.5}, {"7.", 7},
      {" 7\r\n", 7}, {"007", 7}, {"abc", 0}, {"12abc", 0}, {"1e5", 0},   {"0x1F", 0}, {".", 0},
      {"-", 0},      {"1,5", 0}, {"inf", 0}, {"nan", 0},   {"--1", 0},   {"1 2", 0},
  };
  for (const auto& [campo, v] : casos) EXPECT_EQ(game::numeroDeCampo(campo), v) << campo;
}

TEST(LectorRegistros, WholeNumbersRoundTheGamesWayAndStayWithinRange) {
  // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. One million passes unchanged in
  // either sign, while larger sizes are held at kTopeEntero with the sign kept.
  const std::pair<const char*, int> casos[] = {
      {"2.5|", 3},
      {"-2.5|", -3},
      {"2.4|", 2},
      {"1000000|", 1000000},
      {"-1000000|", -1000000},
      {"1000001|", game::kTopeEntero},
      {"99999999999|", game::kTopeEntero},
      {"-99999999999|", -game::kTopeEntero},
  };
  for (const auto& [cuerpo, v] : casos) {
    // The reader consumes its buffer, so it needs a modifiable string of its own and cannot work
    // on the table's literal.
    std::string buf = cuerpo;
    EXPECT_EQ(LectorRegistros(buf).entero(), v) << cuerpo;
  }
  // Coins and experience keep 64 bits.
  const std::pair<const char*, std::int64_t> casos64[] = {
      {"2147483948|", 2147483948LL},        {"1000000000000|", 1000000000000LL},   {"-2.5|", -3},
      {"99999999999999999999|", INT64_MAX}, {"-99999999999999999999|", INT64_MIN},
  };
  for (const auto& [cuerpo, v] : casos64) {
    std::string buf = cuerpo;
    EXPECT_EQ(LectorRegistros(buf).entero64(), v) << cuerpo;
  }
}

// A list read record by record, every field as text.
struct CasoLista {
  const char* nombre;
  std::string cuerpo;
  FormaRespuesta forma;
  // Fields in one record; the reader itself does not know it, so leerLista has to read exactly
  // this many before asking again.
  int campos;
  std::vector<std::vector<std::string>> registros;
  std::string resto;
};

std::vector<std::vector<std::string>> leerLista(std::string& buf, FormaRespuesta forma,
                                                int campos) {
  LectorRegistros r(buf);
  std::vector<std::vector<std::string>> out;
  // The question is asked only between records. A record once begun is read to its full field
  // count, even if the reply ends inside it, and the lacking fields come out empty.
  while (r.quedaRegistro(forma)) {
    out.emplace_back();
    for (int i = 0; i < campos; ++i) out.back().push_back(r.texto());
    if (out.size() > 100) break;  // a reader that never ends fails here, not by hanging
  }
  return out;
}

TEST(LectorRegistros, ListsEndWhereTheirFormSaysOrWhereNoBarIsLeft) {
  using F = FormaRespuesta;
  // In "a|1|2|b|3|4" a bar is still left after the first record, so a second one begins; its third
  // field has no bar, reads as empty and leaves "4" behind. In "a|1|2|junk" no bar is left, so no
  // record begins. The word fin ends a list only as the bare remainder: "fin|1|2|fin" first yields
  // a record whose first field is fin.
  const CasoLista casos[] = {
      {"ends empty", "a|1|2|b|3|4|", F::ListaHastaVacio, 3, {{"a", "1", "2"}, {"b", "3", "4"}}, ""},
      {"empty body, list ending empty", "", F::ListaHastaVacio, 3, {}, ""},
      {"cut short inside a record",
       "a|1|2|b|3|",
       F::ListaHastaVacio,
       3,
       {{"a", "1", "2"}, {"b", "3", ""}},
       ""},
      {"last field lacking its bar",
       "a|1|2|b|3|4",
       F::ListaHastaVacio,
       3,
       {{"a", "1", "2"}, {"b", "3", ""}},
       "4"},
      {"text after the last bar", "a|1|2|junk", F::ListaHastaVacio, 3, {{"a", "1", "2"}}, "junk"},
      {"one record then fin",
       "p|1|2|3|4|5|6|fin",
       F::ListaHastaFin,
       7,
       {{"p", "1", "2", "3", "4", "5", "6"}},
       "fin"},
      {"fin alone", "fin", F::ListaHastaFin, 7, {}, "fin"},
      {"empty body, list ending fin", "", F::ListaHastaFin, 7, {}, ""},
      {"fin list cut before its fin",
       "p|1|2|3|4|5|6|",
       F::ListaHastaFin,
       7,
       {{"p", "1", "2", "3", "4", "5", "6"}},
       ""},
      {"fin list with text instead of fin",
       "p|1|2|3|4|5|6|finis",
       F::ListaHastaFin,
       7,
       {{"p", "1", "2", "3", "4", "5", "6"}},
       "finis"},
      {"fin inside a record is a field",
       "fin|1|2|fin",
       F::ListaHastaFin,
       3,
       {{"fin", "1", "2"}},
       "fin"},
  };
  for (const auto& c : casos) {
    std::string buf = c.cuerpo;
    EXPECT_EQ(leerLista(buf, c.forma, c.campos), c.registros) << c.nombre;
    // The closing fin is recognised but not removed, which is why those cases expect it as the
    // remainder.
    EXPECT_EQ(buf, c.resto) << c.nombre;
  }
}

}  // namespace

#include "game/net/controlador.h"
#include "tests/squad/respuestas_mazo.h"

namespace {

// One frame reads the whole reply, so what it may hold is capped: records, and
// bytes. A longer reply is read as a cut one.
TEST(LectorRegistros, AReplyFarLongerThanAnyListOfTheGameIsReadOnlyUpToTheCaps) {
  struct Caso {
    const char* que;
    int cartas;
    std::size_t nombre;  // bytes of each card's name
    bool porBytes;       // capped by bytes rather than by records
  } casos[] = {
      {"many short records", 2500, 6, false},
      {"over a megabyte of long records", 1200, 1000, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    testing_support::Harness h;
    std::vector<mazo_test::Carta> cartas = mazo_test::valida(c.cartas - 11);
    for (auto& carta : cartas) carta.nombre = std::string(c.nombre, 'x');
    // Records begun within the cap (a record cut by it still counts as one),
    // from the shortest record to the longest.
    const std::size_t corto = mazo_test::respuesta({cartas.front()}).size();
    const std::size_t largo = mazo_test::respuesta({cartas.back()}).size();
    // Dividing by the shortest record gives the most whole records that fit, plus one for a record
    // cut by the cap. With a cap of 1000 bytes and records of 300 to 320, that would allow 4 at
    // most and 3 at least. When the record cap applies, both bounds are kMaxRegistros and the
    // count must match exactly.
    const std::size_t maximo =
        c.porBytes ? game::kMaxRespuesta / corto + 1 : game::LectorRegistros::kMaxRegistros;
    const std::size_t minimo = c.porBytes ? game::kMaxRespuesta / largo : maximo;
    mazo_test::entrar(h, cartas);
    // A cut reply still has to finish building the squad, not leave the screen waiting.
    ASSERT_TRUE(game::mazoConstruido(h.juego));
    const std::size_t hechas = h.all<game::cartaJugadorMazo>().size();
    EXPECT_LE(hechas, maximo);
    EXPECT_GE(hechas, minimo);
  }
}

}  // namespace
