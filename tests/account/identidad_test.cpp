/*
 * Checks how the start of the game settles the player's id and the save file. The tests prepare
 * set.vkz, or leave it out, enter r_inicio or r_sinFacebook, and compare the file and the
 * crearIdentidad request with what is expected. With fb 0, r_inicio leads to the Facebook offer
 * without asking the server; the other starts send the id and, on a good reply, store the player's
 * values and open the menu. Clock and random seed can be set, which makes a newly made id
 * predictable to the digit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game/account/verificar_identidad.h"
#include "game/shell/redondeo.h"
#include "tests/support/harness.h"

using testing_support::Harness;

namespace {

// Compared as lists, so the order of the keys counts as well as their names.
const std::vector<std::string> kDosClaves = {"idJugador", "fb"};
const std::vector<std::string> kOchoClaves = {"idJugador", "fb",  "d1",     "c1",
                                              "c2",        "exp", "dinero", "nivel"};
// The fields arrive as d1, c1, c2, nivel, exp, dinero, so 4 is nivel and 9000 is dinero, while the
// file lists nivel last. The seventh field is surplus and must leave no key behind.
const std::string kRespuesta = "3|7|12|4|250|9000|sobra|";

std::string direccionIdentidad(const std::string& id) {
  return "https://cartas.test/resources/prueba/kalto/crearIdentidad.php?valid=abcde&idJugador=" +
         id;
}

// What an earlier run can leave behind: the whole file in use.
void archivoLleno(platform::FileIniStore& ini, const std::string& id, double fb) {
  ini.open("set.vkz");
  // Only this id and fb may survive the start; the other keys and sections are here to prove that
  // they are cleared.
  ini.writeString("CONFIG", "idJugador", id);
  ini.writeReal("CONFIG", "fb", fb);
  ini.writeString("CONFIG", "idJugadorFB", "77");
  ini.writeReal("CONFIG", "dinero", 5);
  ini.writeString("CONFIG", "idPartido", "991");
  ini.writeString("VERSUS", "equipo", "Rival");
  ini.writeReal("MAZO", "TOT", 18);
  ini.writeReal("MAZO", "CARTA1", 4);
  ini.writeString("CAMISETA", "nombre", "Los Tigres");
  ini.writeReal("CARTA", "MIN", 5);
  ini.writeReal("PART", "gf", 3);
  ini.close();
}

void soloId(platform::FileIniStore& ini, const std::string& id, double fb) {
  ini.open("set.vkz");
  ini.writeString("CONFIG", "idJugador", id);
  ini.writeReal("CONFIG", "fb", fb);
  ini.close();
}

struct CasoInicio {
  const char* nombre;
  // Null means that no save file exists before the start.
  std::function<void(platform::FileIniStore&)> antes;
  game::Sala sala;
  std::string id;  // empty: a newly made one
  double fb;
  bool pregunta;  // does the check ask the server (else: the offer)
};

TEST(IdentidadInicio, EveryRoadOfTheStartLeavesExactlyItsKeys) {
  const CasoInicio casos[] = {
      {"first start, no file", nullptr, game::r_inicio, "", 0, false},
      {"later start, fb 0", [](auto& i) { archivoLleno(i, "8812202610305", 0); }, game::r_inicio,
       "8812202610305", 0, false},
      {"later start, fb 1, file full of earlier values", [](auto& i) { archivoLleno(i, "555", 1); },
       game::r_inicio, "555", 1, true},
      {"later start, fb 1", [](auto& i) { soloId(i, "1000200030004000", 1); }, game::r_inicio,
       "1000200030004000", 1, true},
      {"any fb but 0 is linked", [](auto& i) { soloId(i, "42", 2); }, game::r_inicio, "42", 2,
       true},
      {"without the offer, fb 0", [](auto& i) { archivoLleno(i, "321", 0); }, game::r_sinFacebook,
       "321", 0, true},
      {"without the offer, no file", nullptr, game::r_sinFacebook, "", 0, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Harness h;
    if (c.antes) c.antes(h.ini());
    // The reply is held back so that the file can be examined both before and after it.
    h.server.silence("crearIdentidad");
    h.start(c.sala);

    auto s = h.save();
    EXPECT_EQ(s.sections(), std::vector<std::string>{"CONFIG"});
    EXPECT_EQ(s.keys("CONFIG"), kDosClaves);
    // As a double, a long id could lose digits: whole numbers are exact only up to 2^53, about
    // 9.007e15.
    EXPECT_FALSE(s.number("CONFIG", "idJugador").has_value());  // kept as text
    const std::string id = s.text("CONFIG", "idJugador").value_or("?");
    if (!c.id.empty()) {
      EXPECT_EQ(id, c.id);
    } else {
      // Two drawn digits and at least nine for date and time: one each for day, month, hour,
      // minute and second, and four for the year.
      EXPECT_GE(id.size(), 11u);
      EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
    }
    EXPECT_EQ(s.number("CONFIG", "fb"), c.fb);

    if (!c.pregunta) {
      EXPECT_EQ(h.room(), game::r_facebook);
      h.frames(30);
      // The server hears nothing while the player has not yet answered the offer.
      EXPECT_TRUE(h.server.requests().empty());
      EXPECT_EQ(h.save().keys("CONFIG"), kDosClaves);
      continue;
    }
    const auto* r = h.server.last("crearIdentidad");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->url, direccionIdentidad(id));
    // Status 0 marks a completed request; the reply is taken up on the next frame.
    h.server.complete(r->id, 0, kRespuesta);
    h.frames(1);
    EXPECT_EQ(h.room(), game::r_menu);
    s = h.save();
    EXPECT_EQ(s.sections(), std::vector<std::string>{"CONFIG"});
    EXPECT_EQ(s.keys("CONFIG"), kOchoClaves);
    EXPECT_EQ(s.text("CONFIG", "idJugador"), id);
    EXPECT_EQ(s.number("CONFIG", "fb"), c.fb);
    const std::pair<const char*, double> valores[] = {{"d1", 3},    {"c1", 7},        {"c2", 12},
                                                      {"exp", 250}, {"dinero", 9000}, {"nivel", 4}};
    for (const auto& [k, v] : valores) EXPECT_EQ(s.number("CONFIG", k), v) << k;
    // The whole way to the menu needs this one request.
    EXPECT_EQ(h.server.requests().size(), 1u);
  }
}

// These ids would change if they were read as numbers: 0042 would lose its zeros, and
// 9876543210123456 lies past 2^53, where doubles no longer hold every whole number.
TEST(IdentidadInicio, AStoredIdIsSentExactlyAsStored) {
  for (const char* id :
       {"9876543210123456", "0042", "7", "12345678901234567890", "00000000000000000001"}) {
    Harness h;
    soloId(h.ini(), id, 1);
    h.server.silence("crearIdentidad");
    h.start(game::r_inicio);
    ASSERT_NE(h.server.last("crearIdentidad"), nullptr) << id;
    EXPECT_EQ(h.server.last("crearIdentidad")->url, direccionIdentidad(id));
    EXPECT_EQ(h.save().text("CONFIG", "idJugador"), id);
    EXPECT_EQ(h.random.randomizeCount(), 0);  // nothing drawn for a kept id
  }
}

// Together with the test above this marks the limits: 1 to 20 digits, at least one of them not
// zero. Signs, spaces, points and exponents are refused even where a number parser would take
// them, and the last but one is too long with 21 digits.
TEST(IdentidadInicio, AStoredIdTheServerCouldNeverTakeIsReplacedLikeAMissingOne) {
  const char* ids[] = {"",    "0",   "00",  "000000", "12a4", "-42",
                       "+42", " 42", "42 ", "4 2",    "1.5",  "123456789012345678901",
                       "1e5"};
  for (const char* viejo : ids) {
    for (double fb : {0.0, 1.0}) {
      SCOPED_TRACE(std::string("'") + viejo + "' fb " + std::to_string(fb));
      Harness h;
      soloId(h.ini(), viejo, fb);
      h.server.silence("crearIdentidad");
      // With fb 0, r_inicio would stop at the offer and send nothing, so that half starts in the
      // room that asks directly.
      h.start(fb == 0 ? game::r_sinFacebook : game::r_inicio);
      ASSERT_NE(h.server.last("crearIdentidad"), nullptr);
      const std::string id = h.server.last("crearIdentidad")->value("idJugador");
      EXPECT_GE(id.size(), 11u);
      EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
      EXPECT_EQ(h.save().text("CONFIG", "idJugador"), id);
      // Replacing the id must not touch the link flag.
      EXPECT_EQ(h.save().number("CONFIG", "fb"), fb);
    }
  }
}

TEST(IdentidadInicio, AnIdTheFileHoldsAsABareNumberIsKeptAsItsDigits) {
  Harness h;
  {
    // Written by hand to get the value without the store's own formatting; the inner block closes
    // the stream, so the text is on disk before the start.
    std::ofstream out(std::filesystem::path(h.saveFolder()) / "set.vkz");
    out << "[CONFIG]\nidJugador=12345678901234567890\nfb=1\n";
  }
  // The last field, 3000000000, exceeds 2147483647 and would not fit a signed 32-bit balance.
  h.server.on("crearIdentidad", "1|2|3|4|50|3000000000|");
  h.start(game::r_inicio);
  ASSERT_NE(h.server.last("crearIdentidad"), nullptr);
  EXPECT_EQ(h.server.last("crearIdentidad")->value("idJugador"), "12345678901234567890");
  EXPECT_EQ(h.save().text("CONFIG", "idJugador"), "12345678901234567890");
  // The menu shows a balance past 32 bits as it is.
  ASSERT_TRUE(h.runUntil([&] { return h.room() == game::r_menu; }, 5));
  h.frames(1);
  EXPECT_TRUE(h.shows("3000000000"));
}

struct CasoReloj {
  platform::LocalTime hora;
  std::string fecha;  // the id after its two drawn digits
};

// The parts are joined as day, month, year, hour, minute, second with no padding: 5 March 2026 at
// 9:07:03 gives 5, 3, 2026, 9, 7, 3, hence 532026973.
TEST(IdentidadInicio, TheNewIdIsTheDrawThenTheDateAndTimeWithoutLeadingZeros) {
  const CasoReloj casos[] = {
      {{2026, 3, 5, 9, 7, 3}, "532026973"},            // every part one digit: 11 digits
      {{2027, 1, 1, 0, 0, 0}, "112027000"},            // midnight on new year: 11 digits
      {{2026, 12, 25, 23, 59, 58}, "25122026235958"},  // every part two digits: 16 digits
      {{2026, 2, 11, 10, 5, 40}, "112202610540"},      // 11 February reads like 1 December
  };
  for (const auto& c : casos) {
    for (std::uint64_t semilla : {1u, 7u, 99u}) {
      Harness h(semilla);
      h.clock.time = c.hora;
      h.start(game::r_inicio);
      const std::string id = h.save().text("CONFIG", "idJugador").value_or("");
      // A second generator with the same seed repeats the draw, so this holds only while the id is
      // the first thing the game draws.
      platform::Random igual(semilla);
      // Rounding a value from 10 to 98 gives two digits in every case, which the length check
      // below depends on.
      const std::string sorteo = std::to_string(game::redondear(igual.real(10, 98)));
      EXPECT_EQ(id, sorteo + c.fecha);
      EXPECT_EQ(id.size(), 2 + c.fecha.size());
      EXPECT_EQ(h.random.randomizeCount(), 1);  // drawn from a fresh seed
    }
  }
}

TEST(IdentidadInicio, ARestartByTimeOutKeepsTheIdOfTheFirstAttempt) {
  Harness h;
  h.server.silence("crearIdentidad");
  h.start(game::r_sinFacebook);
  const std::string id = h.server.last("crearIdentidad")->value("idJugador");
  const long entrada = h.entries();
  h.clock.time = {2030, 11, 28, 22, 44, 55};  // a new id now would differ
  // The time-out falls on frame 1501: 1500 frames leave the room as it was, and the next one
  // enters it again.
  h.frames(1500);
  EXPECT_EQ(h.entries(), entrada);
  h.frames(1);
  EXPECT_EQ(h.entries(), entrada + 1);
  ASSERT_EQ(h.server.requestsTo("crearIdentidad").size(), 2u);
  EXPECT_EQ(h.server.last("crearIdentidad")->value("idJugador"), id);
  // The second attempt finds the id already in the file, so it neither makes a new one nor adds a
  // key.
  EXPECT_EQ(h.save().keys("CONFIG"), kDosClaves);
  EXPECT_EQ(h.save().text("CONFIG", "idJugador"), id);
}

TEST(IdentidadInicio, WhileWaitingOnlyTheSpinnerShowsAtTheControllersHeight) {
  for (game::Sala sala : {game::r_inicio, game::r_sinFacebook}) {
    Harness h;
    // fb 1 makes r_inicio ask the server; with 0 it would go to the offer and show no spinner.
    soloId(h.ini(), "99", 1);
    h.server.silence("crearIdentidad");
    h.start(sala);
    // More than the 1501 frames of one time-out, so the picture examined belongs to the second
    // attempt.
    h.frames(1600);  // through a restart too
    const auto* ctl = h.find<game::verificarIdentidad>();
    ASSERT_NE(ctl, nullptr);
    const auto spin = h.sprites("Spr_wait");
    ASSERT_EQ(spin.size(), 1u);
    EXPECT_EQ(spin[0].x, 512);
    EXPECT_EQ(spin[0].y, ctl->y);
    EXPECT_TRUE(h.texts().empty());
    // A failed completion changes nothing for the player either.
    h.server.complete(h.server.last("crearIdentidad")->id, 500, "error");
    h.frames(1);
    EXPECT_TRUE(h.texts().empty());
    // The room also stays the same, so the failure neither moves the player on nor sends them
    // back.
    EXPECT_EQ(h.room(), sala);
  }
}

}  // namespace
