/*
 * Runs the league table room headless against a canned reply and checks what it asks for, draws,
 * plays and leads to. A reply is a run of "|"-separated records of eight fields, the club's name
 * and seven numbers; the place shown before them is counted by row. Headings sit at y 15 and row n
 * at 15 + 30 * n, so texts are looked up by exact position. Each test or case builds its own
 * Harness, so request, entry and sound counts start afresh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/league/barra_clasif_cartas.h"
#include "game/league/botones_partidos.h"
#include "game/league/descargar_clasif.h"
#include "game/shell/botones_salida.h"
#include "game/shell/fuentes.h"
#include "tests/support/harness.h"

using testing_support::DrawCall;
using testing_support::Harness;

namespace {

// Paired by index with kCabeceraX below; the place column at x 30 has no heading.
const char* const kCabeceras[] = {"EQUIPO", "J", "G", "E", "P", "GF", "GC", "PTOS"};
constexpr float kCabeceraX[] = {210, 370, 420, 470, 520, 570, 620, 670};

// The reply is registered before the room starts, so it is ready when the request goes out, and
// two frames are enough for the rows to be built and drawn. Anything saved for the room has to be
// written before this call.
void abrir(Harness& h, const std::string& respuesta) {
  h.server.on("cartasClasificacion", respuesta);
  h.start(game::r_clasificacion);
  h.frames(2);
}

// The text drawn at exactly that point, if any.
std::optional<DrawCall> textoEn(const Harness& h, const std::string& t, float x, float y) {
  // Exact float comparison works because the expected positions are whole numbers or the drawing
  // instance's own. The match is returned as a copy, independent of the list it came from.
  for (const auto& c : h.texts())
    if (c.text == t && c.x == x && c.y == y) return c;
  return std::nullopt;
}

}  // namespace

// An empty reply still counts as an answer: the wait sprite goes and the headings appear, unlike
// in the later test where no reply comes at all.
TEST(Clasificacion, AnEmptyReplyGivesNoRowsButTheHeadings) {
  Harness h;
  h.ini().open("set.vkz");
  h.ini().writeString("CONFIG", "idJugador", "31415926");
  h.ini().close();
  abrir(h, "");
  EXPECT_EQ(h.server.last("cartasClasificacion")->keys(),
            (std::vector<std::string>{"valid", "idJugador"}));
  EXPECT_EQ(h.server.last("cartasClasificacion")->value("idJugador"), "31415926");
  EXPECT_TRUE(h.all<game::barraClasifCartas>().empty());
  EXPECT_TRUE(h.sprites("Spr_barraClasif").empty());
  EXPECT_TRUE(h.sprites("Spr_wait").empty());
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(kCabeceras[i]);
    const auto t = textoEn(h, kCabeceras[i], kCabeceraX[i], 15);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->kind, DrawCall::Kind::OutlinedText);
    EXPECT_EQ(t->tint, platform::kWhite);
    EXPECT_EQ(t->outline, platform::kBlack);
    EXPECT_EQ(t->outlineWidth, 2);
    EXPECT_EQ(t->font, game::kFont5);
    EXPECT_EQ(t->halign, platform::HAlign::Center);
    EXPECT_EQ(t->valign, platform::VAlign::Middle);
  }
  // 1200 frames go past the 1000 after which an unanswered screen restarts, so a timer left
  // running would show up as a second request.
  h.frames(1200);  // the controller stays and keeps its headings
  EXPECT_NE(h.find<game::descargarClasif>(), nullptr);
  EXPECT_TRUE(h.shows("PTOS"));
  EXPECT_EQ(h.server.requestsTo("cartasClasificacion").size(), 1u);
}

// The reply holds eight of the nine values; the leading 1 is the row's place. The name's <, > and
// & and its accented letter must come out unchanged.
TEST(Clasificacion, ARowShowsItsNineValuesInTheirColumnsAndColours) {
  Harness h;
  abrir(h, "Rayo <Norte> & Cía.|12|7|3|2|21|9|24|");
  ASSERT_EQ(h.all<game::barraClasifCartas>().size(), 1u);
  struct Celda {
    const char* texto;
    float x;
    platform::Color color;
  } celdas[] = {
      {"1", 30, platform::kBlack},   {"Rayo <Norte> & Cía.", 210, platform::kWhite},
      {"12", 370, {190, 85, 230}},   {"7", 420, {85, 130, 230}},
      {"3", 470, platform::kWhite},  {"2", 520, {254, 50, 50}},
      {"21", 570, platform::kWhite}, {"9", 620, platform::kWhite},
      {"24", 670, {255, 255, 0}},
  };
  for (const auto& c : celdas) {
    SCOPED_TRACE(c.texto);
    const auto t = textoEn(h, c.texto, c.x, 45);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->kind, DrawCall::Kind::Text);
    EXPECT_EQ(t->tint, c.color);
    EXPECT_EQ(t->font, game::kFuenteNombre);
    EXPECT_EQ(t->halign, platform::HAlign::Center);
    EXPECT_EQ(t->valign, platform::VAlign::Middle);
  }
  // The bar's left part lines up with the row: its place tab holds the place.
  const auto barras = h.sprites("Spr_barraClasif");
  ASSERT_EQ(barras.size(), 1u);
  const float ancho = h.canvas.sprite("Spr_barraClasif").width;
  EXPECT_EQ(barras[0].y, 45);
  EXPECT_EQ(barras[0].x - ancho / 2, 30 - game::barraClasifCartas::kMargenIzq);
  EXPECT_GE(barras[0].x + ancho / 2, 670) << "the points column lies on the bar";
}

// The first club has 0 points and the second 27, so sorting by points would swap them. The third
// record stops after the numbers 9, 4, 1 and 4, which leaves out GF, GC and PTOS at x 570, 620 and
// 670.
TEST(Clasificacion, RowsKeepTheReplyOrderAndCutRecordsStillMakeARow) {
  Harness h;
  abrir(h, "Último|9|0|0|9|1|30|0|Primero|9|9|0|0|30|1|27|Medio|9|4|1|4|");
  const auto filas = h.all<game::barraClasifCartas>();
  ASSERT_EQ(filas.size(), 3u);
  const char* nombres[] = {"Último", "Primero", "Medio"};
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(nombres[n]);
    const float y = 15 + 30 * (n + 1);
    EXPECT_EQ(filas[n]->x, 30);
    EXPECT_EQ(filas[n]->y, y);
    EXPECT_TRUE(textoEn(h, std::to_string(n + 1), 30, y));
    EXPECT_TRUE(textoEn(h, nombres[n], 210, y));
  }
  // The cut third record reads its missing numbers as 0.
  EXPECT_TRUE(textoEn(h, "0", 570, 105));
  EXPECT_TRUE(textoEn(h, "0", 670, 105));
}

// In round 1 the count is still entrada after 1000 frames and entrada + 1 after one more; round 2
// repeats this from the new entry. One request from the start and one per restart make the three
// at the end.
TEST(Clasificacion, WithoutAReplyTheScreenRestartsEveryThousandFramesAndShowsNoHeading) {
  Harness h;
  h.server.silence("cartasClasificacion");
  h.start(game::r_clasificacion);
  const long entrada = h.entries();
  for (int vuelta = 1; vuelta <= 2; ++vuelta) {
    h.frames(1000);
    EXPECT_EQ(h.entries(), entrada + vuelta - 1);
    EXPECT_FALSE(h.sprites("Spr_wait").empty());
    for (const char* c : kCabeceras) EXPECT_FALSE(h.shows(c)) << c;
    h.frames(1);
    EXPECT_EQ(h.entries(), entrada + vuelta);
  }
  EXPECT_EQ(h.server.requestsTo("cartasClasificacion").size(), 3u);
}

TEST(Clasificacion, TheButtonsLeadToTheListsWithSonidoBienAndTheExitSilentlyToTheMenu) {
  // A null etiqueta marks the exit, which skips the label and sprite checks and expects no sound.
  struct Caso {
    const char* etiqueta;
    std::function<platform::Instance*(const Harness&)> buscar;
    game::Sala destino;
    int sonidos;
  } casos[] = {
      {"En Casa", [](const Harness& h) { return h.find<game::partidosCasa>(); },
       game::r_partidosCasa, 1},
      {"Fuera", [](const Harness& h) { return h.find<game::partidosFuera>(); },
       game::r_partidosFuera, 1},
      {nullptr, [](const Harness& h) { return h.find<game::botonSalir>(); }, game::r_menu, 0},
  };
  for (const auto& c : casos) {
    Harness h;
    h.server.silence("partidosCasa");
    h.server.silence("partidosFuera");
    abrir(h, "");
    platform::Instance* b = c.buscar(h);
    ASSERT_NE(b, nullptr);
    if (c.etiqueta) {
      const auto t = textoEn(h, c.etiqueta, b->x, b->y);
      ASSERT_TRUE(t.has_value()) << c.etiqueta;
      EXPECT_EQ(t->tint, platform::kBlack);
      EXPECT_EQ(t->outline, platform::kWhite);
      EXPECT_EQ(t->outlineWidth, 2);
      EXPECT_EQ(t->font, game::kFont2);
      EXPECT_EQ(b->sprite, "Spr_boton");
    }
    h.clickOn(*b);
    EXPECT_EQ(h.room(), c.destino);
    EXPECT_EQ(h.audio.timesPlayed("sonidoBien"), c.sonidos);
  }
}

TEST(Clasificacion, TheLongestNamesStayInTheirColumn) {
  // Names as long as the server makes them, and longer; big numbers beside them.
  Harness h;
  // Only the two club names are required whole; the run of Ws may be shortened as long as its row
  // keeps its columns apart.
  abrir(h,
        "Deportivo Puertollano del Mar|38|38|0|0|120|4|114|"
        "Juventud Cabrales del Río|38|0|0|38|4|120|0|"
        "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW|38|1|1|36|10|99|4|");
  const auto barras = h.sprites("Spr_barraClasif");
  ASSERT_EQ(barras.size(), 3u);
  EXPECT_TRUE(h.shows("Deportivo Puertollano del Mar"));
  EXPECT_TRUE(h.shows("Juventud Cabrales del Río"));
  for (const auto& barra : barras) {
    std::vector<platform::Rect> fila;
    for (const auto& t : h.texts())
      if (t.y == barra.y) fila.push_back(h.extent(t));
    ASSERT_EQ(fila.size(), 9u);
    // Once sorted by left edge, comparing neighbours is enough to prove that no two of the nine
    // texts overlap; the strict test also fails if two just touch.
    std::sort(fila.begin(), fila.end(),
              [](const auto& a, const auto& b) { return a.left < b.left; });
    const platform::Rect bar = h.extentOfSprite(barra);
    EXPECT_GE(fila.front().left, bar.left);
    EXPECT_LE(fila.back().right, bar.right);
    for (std::size_t i = 1; i < fila.size(); ++i)
      EXPECT_LT(fila[i - 1].right, fila[i].left) << "column " << i << " at y " << barra.y;
  }
}

// In the "none" case the shirt request gets no reply, so the name stays unknown and no row may
// stand out. The "editor" case visits the shirt room first with the same Harness, so the name has
// to last through the second start.
TEST(Clasificacion, ThePlayersOwnClubStandsOut) {
  const std::string tabla =
      "Real Norte|3|3|0|0|9|1|9|Unión Pinar|3|2|0|1|5|4|6|CD Robledal|3|0|0|3|1|10|0|";
  // The club's name as this run knows it: from matchmaking, or from the editor.
  // Or, when the run knows none yet, from the club's shirt the table asks for.
  for (const char* via : {"versus", "editor", "table", "none"}) {
    SCOPED_TRACE(via);
    Harness h;
    if (std::string(via) == "table") {
      h.server.on("descargarCamiseta", "Unión Pinar|1|2|3|");
    } else if (std::string(via) == "none") {
      h.server.silence("descargarCamiseta");
    } else if (std::string(via) == "versus") {
      h.ini().open("set.vkz");
      h.ini().writeString("CONFIG", "equipo", "Unión Pinar");
      h.ini().close();
    } else if (std::string(via) == "editor") {
      h.server.on("descargarCamiseta", "Unión Pinar|1|2|3|");
      h.start(game::r_camisetas);
      h.frames(2);
    }
    abrir(h, tabla);
    const bool marcado = std::string(via) != "none";
    for (const auto& [nombre, fila] :
         {std::pair{"Real Norte", 1}, {"Unión Pinar", 2}, {"CD Robledal", 3}}) {
      const float y = 15 + 30.0f * fila;
      const bool propio = marcado && fila == 2;
      const DrawCall* t = h.text(nombre);
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->tint == platform::kWhite, !propio) << nombre;
      bool glaseado = false;
      // Only Rect calls across the row's centre count, not the bar sprite. Unión Pinar's y is 75,
      // and a rectangle tall enough to cover 45 or 105 would wrongly mark a neighbour.
      for (const auto& d : h.drawn())
        glaseado =
            glaseado || (d.kind == DrawCall::Kind::Rect && d.rect.top < y && d.rect.bottom > y);
      EXPECT_EQ(glaseado, propio) << nombre;
    }
  }
}
