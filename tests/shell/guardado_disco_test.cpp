#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/match/analisis.h"
#include "game/shell/panel_menu_info.h"
#include "tests/support/harness.h"

using testing_support::Harness;
namespace fs = std::filesystem;

namespace {

const char* kRespuestaIdentidad = "3|7|12|4|250|10315|";

void guardarId(Harness& h, const char* id) {
  h.ini().open("set.vkz");
  h.ini().writeString("CONFIG", "idJugador", id);
  h.ini().writeReal("CONFIG", "fb", 1);
  h.ini().close();
}

// The save folder stops taking writes. We run as root, for whom permissions
// mean nothing, so the folder becomes a plain file: every write then fails,
// as on a full disk or a read-only medium.
void romperCarpeta(Harness& h) {
  fs::remove_all(h.saveFolder());
  std::ofstream(h.saveFolder()) << "not a folder";
}

bool registroDeFallo(const Harness& h) {
  for (const auto& l : h.log.lines)
    if (l.find("set.vkz not written") != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(GuardadoSinDisco, AWriteTheDiskRefusesChangesNothingTheRunReadsBackOrSends) {
  Harness h;
  guardarId(h, "5753202697");
  romperCarpeta(h);
  h.server.on("crearIdentidad", kRespuestaIdentidad);
  h.server.silence("finalizarPartido");

  // The start wipes the file and stores the server's values: the menu shows
  // the account's coins, not the panel's default.
  h.start(game::r_inicio);
  ASSERT_TRUE(h.runUntil([&] { return h.room() == game::r_menu; }, 5));
  h.frames(1);
  EXPECT_TRUE(h.shows("10315"));
  EXPECT_FALSE(h.shows("100000"));
  EXPECT_TRUE(registroDeFallo(h));

  // A match ends (the board stores its totals), and its reward goes up as
  // reckoned: the account's own values, not zeros or an earlier run's.
  h.ini().open("set.vkz");
  for (auto [k, v] : {std::pair{"ataque", 3}, {"defensa", 2}, {"gf", 5}, {"gc", 2}})
    h.ini().writeReal("PART", k, v);
  h.ini().close();
  h.juego.irA(game::r_analisis);
  h.frames(1);
  h.clickOn(*h.find<game::botonSalirAnalisis>());
  const auto* r = h.server.last("finalizarPartido");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->value("idJugador"), "5753202697");
  EXPECT_EQ(r->value("exp"), "900");       // 250 + 650
  EXPECT_EQ(r->value("dinero"), "10965");  // 10315 + 650
  EXPECT_EQ(r->value("nivel"), "4");
}

TEST(GuardadoSinDisco, ALinkOrALeftoverFolderAtTheTemporaryNameNeitherRedirectsNorBlocksTheSave) {
  for (bool enlace : {true, false}) {
    SCOPED_TRACE(enlace ? "a link" : "a folder");
    Harness h;
    const fs::path carpeta = h.saveFolder();
    const fs::path victima = carpeta / "otro.txt";
    std::ofstream(victima) << "intacto";
    if (enlace)
      fs::create_symlink(victima, carpeta / "set.vkz.tmp");
    else
      fs::create_directory(carpeta / "set.vkz.tmp");

    h.start(game::r_inicio);  // a first start makes and stores an id
    const auto id = h.save().text("CONFIG", "idJugador");
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->size(), 11u);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(carpeta / "set.vkz")));
    std::ifstream leer(victima);
    std::string dentro((std::istreambuf_iterator<char>(leer)), std::istreambuf_iterator<char>());
    EXPECT_EQ(dentro, "intacto");
    EXPECT_FALSE(registroDeFallo(h));
  }
}

TEST(GuardadoSinDisco, AnOversizedSaveFileIsReadOnlyUpToItsCap) {
  Harness h;
  {
    std::ofstream out(fs::path(h.saveFolder()) / "set.vkz", std::ios::binary);
    out << "[CONFIG]\nidJugador=\"5753202697\"\nfb=1\n[MAZO]\n";
    // 100k keys, over a megabyte, and one more key past them.
    for (int n = 0; n < 100000; ++n) out << "CARTA" << n << "=" << n << "\n";
    out << "[PART]\ntarde=1\n";
  }
  h.ini().open("set.vkz");
  EXPECT_EQ(h.ini().readReal("PART", "tarde", 0), 0);
  EXPECT_EQ(h.ini().readReal("MAZO", "CARTA7", -1), 7);
  h.ini().close();
  h.server.silence("crearIdentidad");
  h.start(game::r_inicio);
  ASSERT_NE(h.server.last("crearIdentidad"), nullptr);
  EXPECT_EQ(h.server.last("crearIdentidad")->value("idJugador"), "5753202697");
}
