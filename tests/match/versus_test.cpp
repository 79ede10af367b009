/*
 * Runs the versus screen, r_versus, from its crearPartido request to the move into r_juegoCartas.
 * The server is scripted before h.start, because entering the screen already sends the request;
 * the tests then step frames and inspect texts, sprites, requests and the save file. A scripted
 * reply is followed field by field into the two panels and into the CONFIG and VERSUS sections,
 * while a silenced server exposes the waiting look and the restart. Each case builds its own
 * Harness, so no save or request carries over.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game/match/crear_partido.h"
#include "game/shell/fuentes.h"
#include "game/shell/paleta.h"
#include "tests/support/harness.h"

using testing_support::Harness;

namespace {

// Thirteen fields, each closed by a bar: the player's club as name, nivel, d1, c1 and c2, the
// rival's same five, then exp, dinero and idPartido. No two values are equal, so a swapped pair of
// fields fails a check below.
constexpr const char* kRespuesta = "Los Tigres|7|12|2|5|Rayo Norte|9|3|1|24|4321|98765|4455|";

// The calls come back in drawing order, and the tests index them by it: 0 is the player's shirt, 1
// the rival's.
std::vector<testing_support::DrawCall> camisetas(const Harness& h) {
  return h.sprites("Spr_disenyoCamiseta");
}

}  // namespace

TEST(Versus, AsksForTheMatchWithThePlayersIdOrTheDefault) {
  // The empty string is the case of a player without a saved id: the save is left unwritten and
  // the query has to carry 123456.
  for (const char* guardado : {"99887766554433", ""}) {
    Harness h;
    if (*guardado) {
      h.ini().open("set.vkz");
      h.ini().writeString("CONFIG", "idJugador", guardado);
      h.ini().close();
    }
    h.server.silence("crearPartido");
    h.start(game::r_versus);
    // No frame has run yet, so this also pins that the request leaves while the screen is being
    // entered.
    const auto* q = h.server.last("crearPartido");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->keys(), (std::vector<std::string>{"valid", "idJugador"}));
    EXPECT_EQ(q->value("idJugador"), *guardado ? guardado : "123456");
  }
}

TEST(Versus, PanelsWaitWithTheirTextsAndAWhitePlainShirt) {
  Harness h;
  h.server.silence("crearPartido");
  h.start(game::r_versus);
  h.frames(3);
  EXPECT_TRUE(h.shows("Cargando..."));
  EXPECT_TRUE(h.shows("Buscando..."));
  int interrogantes = 0;
  for (const auto& t : h.texts()) interrogantes += t.text == "?";
  EXPECT_EQ(interrogantes, 2);
  ASSERT_EQ(camisetas(h).size(), 2u);
  for (const auto& d : camisetas(h)) {
    // Frame 0, white and unmirrored is the look before any design or colour is known; a scale of 1
    // on both shirts means the rival's is not flipped.
    EXPECT_EQ(d.frame, 0);
    EXPECT_EQ(d.tint, platform::kWhite);
    EXPECT_EQ(d.xscale, 1.0f);
  }
  for (const auto& d : h.sprites("Spr_fondoCamiseta")) EXPECT_EQ(d.tint, platform::kWhite);
  EXPECT_EQ(h.sprites("Spr_vs").size(), 1u);
  // The spinner turns in the middle of the screen, in front of the "VS".
  const auto espera = h.sprites("Spr_wait");
  ASSERT_EQ(espera.size(), 1u);
  EXPECT_EQ(espera[0].x, platform::kScreenWidth / 2.0f);
  EXPECT_EQ(espera[0].y, platform::kScreenHeight / 2.0f);
  // Positions in the draw list stand for depth: what is drawn later covers what came before. The
  // size checks above guarantee that both sprites exist, so neither index is still -1 at the
  // comparison.
  int vs = -1, ruedita = -1;
  for (std::size_t i = 0; i < h.drawn().size(); ++i) {
    if (h.drawn()[i].sprite == "Spr_vs") vs = static_cast<int>(i);
    if (h.drawn()[i].sprite == "Spr_wait") ruedita = static_cast<int>(i);
  }
  EXPECT_LT(vs, ruedita);
}

TEST(Versus, TheThirteenFieldsReachThePanelsAndTheSaveFileInOrder) {
  Harness h;
  h.server.on("crearPartido", kRespuesta);
  h.start(game::r_versus);
  h.frames(2);

  const auto* nombre1 = h.text("Los Tigres");
  const auto* nombre2 = h.text("Rayo Norte");
  ASSERT_TRUE(nombre1 && nombre2);
  for (const auto* t : {nombre1, nombre2}) {
    EXPECT_EQ(t->font, game::kFont2);
    EXPECT_EQ(t->tint, platform::kBlack);
    EXPECT_EQ(t->outline, platform::kWhite);
    EXPECT_EQ(t->outlineWidth, 2);
  }
  EXPECT_LT(nombre1->x, nombre2->x);  // the player's club on the left
  ASSERT_TRUE(h.text("7") && h.text("9"));
  EXPECT_EQ(h.text("7")->font, game::kFont4);
  // The level is centred under or over its club's name only to within one pixel, hence NEAR and
  // not EQ.
  EXPECT_NEAR(h.text("7")->x, nombre1->x, 1);
  EXPECT_NEAR(h.text("9")->x, nombre2->x, 1);

  auto bases = h.sprites("Spr_fondoCamiseta");
  auto disenyos = camisetas(h);
  ASSERT_EQ(bases.size(), 2u);
  ASSERT_EQ(disenyos.size(), 2u);
  // For each club c1 colours the base and c2 the design, while d1 picks the design's frame. The
  // player's fields 12, 2, 5 therefore give frame 12, base colour 2 and design colour 5.
  EXPECT_EQ(bases[0].tint, game::devuelveColorIndice(2));
  EXPECT_EQ(disenyos[0].tint, game::devuelveColorIndice(5));
  EXPECT_EQ(disenyos[0].frame, 12);
  EXPECT_EQ(bases[1].tint, game::devuelveColorIndice(1));
  EXPECT_EQ(disenyos[1].tint, game::devuelveColorIndice(24));
  EXPECT_EQ(disenyos[1].frame, 3);
  EXPECT_TRUE(h.sprites("Spr_wait").empty());

  const auto s = h.save();
  // Key order is compared too, and it differs from the reply's: nivel is second in the reply but
  // follows c2 here, and the last three fields are stored in reverse, idPartido first and exp
  // last.
  EXPECT_EQ(s.keys("CONFIG"), (std::vector<std::string>{"equipo", "d1", "c1", "c2", "nivel",
                                                        "idPartido", "dinero", "exp"}));
  EXPECT_EQ(s.keys("VERSUS"), (std::vector<std::string>{"equipo", "d1", "c1", "c2", "nivel"}));
  EXPECT_EQ(s.sections(), (std::vector<std::string>{"CONFIG", "VERSUS"}));
  struct Caso {
    const char* sec;
    const char* clave;
    double valor;
  } numeros[] = {{"CONFIG", "nivel", 7},     {"CONFIG", "d1", 12},   {"CONFIG", "c1", 2},
                 {"CONFIG", "c2", 5},        {"VERSUS", "nivel", 9}, {"VERSUS", "d1", 3},
                 {"VERSUS", "c1", 1},        {"VERSUS", "c2", 24},   {"CONFIG", "exp", 4321},
                 {"CONFIG", "dinero", 98765}};
  // The section and key are streamed into the message because a bare number mismatch would not
  // tell which row failed.
  for (const auto& c : numeros)
    EXPECT_EQ(s.number(c.sec, c.clave), c.valor) << c.sec << " " << c.clave;
  EXPECT_EQ(s.text("CONFIG", "equipo"), "Los Tigres");
  EXPECT_EQ(s.text("VERSUS", "equipo"), "Rayo Norte");
  EXPECT_FALSE(s.number("CONFIG", "idPartido").has_value());  // kept as text
  EXPECT_EQ(s.text("CONFIG", "idPartido"), "4455");
}

TEST(Versus, TheMatchIdStaysTextAndCoinsAndExperienceKeepSixtyFourBits) {
  Harness h;
  // Both 2147483948 and 3000000000 are above 2147483647, the largest 32-bit signed value, yet
  // small enough for a double to hold exactly. The match id has more digits than a 64-bit integer
  // can carry, so any numeric conversion on its way would change it.
  h.server.on("crearPartido",
              "Los Tigres|7|12|2|5|Rayo "
              "Norte|9|3|1|24|2147483948|3000000000|99999999999999999999999999999|");
  h.server.silence("descargarPartido2");
  h.start(game::r_versus);
  // Enough frames for the reply to be handled and the sixty-frame pause to run out, so the next
  // screen has already asked for its match.
  h.frames(62);
  const auto s = h.save();
  EXPECT_EQ(s.number("CONFIG", "exp"), 2147483948.0);
  EXPECT_EQ(s.number("CONFIG", "dinero"), 3000000000.0);
  EXPECT_EQ(s.text("CONFIG", "idPartido"), "99999999999999999999999999999");
  ASSERT_EQ(h.room(), game::r_juegoCartas);
  EXPECT_EQ(h.server.last("descargarPartido2")->value("idPartido"),
            "99999999999999999999999999999");
}

TEST(Versus, MovesToTheMatchSixtyFramesAfterTheReply) {
  Harness h;
  h.server.on("crearPartido", kRespuesta);
  h.server.silence("descargarPartido2");
  h.start(game::r_versus);
  // Counting starts from the frame in which the names first show, so the test does not depend on
  // how many frames the reply takes to arrive. After that, 59 frames stay here and the 60th
  // leaves.
  ASSERT_TRUE(h.runUntil([&] { return h.shows("Los Tigres"); }, 10));
  h.frames(59);
  EXPECT_EQ(h.room(), game::r_versus);
  h.frames(1);
  EXPECT_EQ(h.room(), game::r_juegoCartas);
  EXPECT_EQ(h.server.last("descargarPartido2")->value("idPartido"), "4455");
}

TEST(Versus, WithoutAReplyTheScreenStartsAgainAndAsksAgain) {
  Harness h;
  h.server.silence("crearPartido");
  h.start(game::r_versus);
  // Entries are compared with this starting value, so the test needs no assumption about how many
  // h.start itself adds.
  const long entrada = h.entries();
  // The limit of this screen is 1500 frames: frame 1500 still waits and frame 1501 enters the room
  // again, which sends the second request.
  h.frames(1500);
  EXPECT_EQ(h.entries(), entrada);
  h.frames(1);
  EXPECT_EQ(h.entries(), entrada + 1);
  EXPECT_EQ(h.room(), game::r_versus);
  EXPECT_EQ(h.server.requestsTo("crearPartido").size(), 2u);
}

TEST(Versus, TheLongestClubNamesStayOnTheirPlates) {
  // The longest name of the game's own leagues keeps every letter in a narrower
  // size; a longer one from another server is cut with an ellipsis.
  const std::string largo(60, 'W');
  struct Caso {
    std::string propio, rival;
    std::string vistoPropio, vistoRival;  // "" for a cut text
  } casos[] = {
      {"Deportivo Puertollano del Mar", "Juventud Montenegrillo", "Deportivo Puertollano del Mar",
       "Juventud Montenegrillo"},
      {largo, "WWWWWWWWWWWWWWWWWWWWWWWW", "", "WWWWWWWWWWWWWWWWWWWWWWWW"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.propio);
    Harness h;
    h.server.on("crearPartido", c.propio + "|7|12|2|5|" + c.rival + "|9|3|1|24|4321|98765|4455|");
    h.start(game::r_versus);
    h.frames(2);
    const auto paneles = h.sprites("Spr_panelVersus");
    // The loop below indexes both panels, so a wrong count has to stop the test here.
    ASSERT_EQ(paneles.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      const std::string& nombre = i == 0 ? c.propio : c.rival;
      const std::string& visto = i == 0 ? c.vistoPropio : c.vistoRival;
      std::optional<testing_support::DrawCall> t;
      // A cut name cannot be looked up by its text, so it is found by place: at the panel's x, 80
      // px below its y. If several texts matched, the last one drawn would be taken.
      for (const auto& d : h.texts())
        if (d.y == paneles[i].y + 80 && d.x == paneles[i].x) t = d;
      ASSERT_TRUE(t.has_value());
      if (visto.empty()) {
        // The ellipsis takes three bytes in UTF-8, so the last three bytes are compared. What
        // precedes them must be a prefix of the full name, which rfind with position 0 tests.
        EXPECT_EQ(t->text.substr(t->text.size() - 3), "…");
        EXPECT_EQ(nombre.rfind(t->text.substr(0, t->text.size() - 3), 0), 0u) << t->text;
      } else {
        EXPECT_EQ(t->text, visto);
      }
      // The panel art's name plate starts 22 px in from either side.
      const platform::Rect placa = h.extentOfSprite(paneles[i]);
      const platform::Rect texto = h.extent(*t);
      EXPECT_GE(texto.left, placa.left + 22) << t->text;
      EXPECT_LE(texto.right, placa.right - 22) << t->text;
    }
  }
}
