/*
 * Exercises the two match list rooms, home and away, with shared helpers that take a Lista of room
 * and endpoint. A reply record has seven fields: two club names, two goal counts, then the design
 * and two palette indexes of the rival's shirt; "fin" closes the list. The player's own shirt is
 * not in the reply but comes from the save file, so conCamiseta has to run before abrir starts the
 * room. Names and goals keep the reply's left and right in both lists, while the list decides
 * which side is the player's.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/league/barra_partidos.h"
#include "game/league/descargar_partidos.h"
#include "game/shell/botones_salida.h"
#include "game/shell/fuentes.h"
#include "game/shell/paleta.h"
#include "game/shell/propio.h"
#include "tests/support/harness.h"

using testing_support::DrawCall;
using testing_support::Harness;

namespace {

// Goals of the winner, of a draw and of the loser, in that order.
constexpr platform::Color kVerde{0, 255, 0}, kAmarillo{255, 255, 0}, kRojo{255, 0, 0};

struct Lista {
  game::Sala sala;
  const char* endpoint;
};
constexpr Lista kCasa{game::r_partidosCasa, "partidosCasa"};
constexpr Lista kFuera{game::r_partidosFuera, "partidosFuera"};

// Stores the player's shirt as d1, the design's frame, and c1 and c2, the palette indexes for base
// and design. The id is stored too, so that the request can be checked for it.
void conCamiseta(Harness& h, int d1, int c1, int c2) {
  h.ini().open("set.vkz");
  h.ini().writeString("CONFIG", "idJugador", "2468");
  h.ini().writeReal("CONFIG", "d1", d1);
  h.ini().writeReal("CONFIG", "c1", c1);
  h.ini().writeReal("CONFIG", "c2", c2);
  h.ini().close();
}

void abrir(Harness& h, const Lista& l, const std::string& respuesta) {
  h.server.on(l.endpoint, respuesta);
  h.start(l.sala);
  h.frames(2);
}

// The text drawn at exactly that point, if any.
std::optional<DrawCall> textoEn(const Harness& h, const std::string& t, float x, float y) {
  for (const auto& c : h.texts())
    if (c.text == t && c.x == x && c.y == y) return c;
  return std::nullopt;
}

// One expected shirt: disenyo is the frame of the design layer, c1 tints the base and c2 the
// design.
struct Camiseta {
  float x;
  int disenyo;
  int c1, c2;
};

// esperadas has to be in draw order, left shirt first, as entries are matched to the sprites by
// index. The size checks come first to keep the indexing in range; a failed ASSERT leaves only
// this helper, and the calling test goes on.
void esperaCamisetas(const Harness& h, std::vector<Camiseta> esperadas, float y) {
  const auto bases = h.sprites("Spr_fondoCamiseta");
  const auto capas = h.sprites("Spr_disenyoCamiseta");
  ASSERT_EQ(bases.size(), esperadas.size());
  ASSERT_EQ(capas.size(), esperadas.size());
  for (std::size_t i = 0; i < esperadas.size(); ++i) {
    const auto& e = esperadas[i];
    SCOPED_TRACE(e.x);
    EXPECT_EQ(bases[i].x, e.x);
    EXPECT_EQ(bases[i].y, y);
    // 0.35 has no exact binary form, so the scale gets a tolerance; the positions are whole
    // numbers and compare exactly.
    EXPECT_FLOAT_EQ(bases[i].xscale, 0.35f);
    EXPECT_FLOAT_EQ(bases[i].yscale, 0.35f);
    EXPECT_EQ(bases[i].tint, game::devuelveColorIndice(e.c1));
    EXPECT_EQ(capas[i].x, e.x);
    EXPECT_EQ(capas[i].frame, e.disenyo);
    EXPECT_EQ(capas[i].tint, game::devuelveColorIndice(e.c2));
  }
}

}  // namespace

// Both lists get the same reply. At home the saved shirt 3, 1, 2 is at x 40 and the reply's 5, 7,
// 8 at x 720; away they change places. The 2 stays green on the left and the 1 red on the right in
// both.
TEST(Resultados, HomeAndAwayKeepTheScoreSidesWhileThePlayersShirtChangesSide) {
  struct Caso {
    Lista lista;
    Camiseta izquierda, derecha;
  } casos[] = {
      {kCasa, {40, 3, 1, 2}, {720, 5, 7, 8}},
      {kFuera, {40, 5, 7, 8}, {720, 3, 1, 2}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.lista.endpoint);
    Harness h;
    conCamiseta(h, 3, 1, 2);
    abrir(h, c.lista, "Mi Club|Rival FC|2|1|5|7|8|fin");
    const auto* q = h.server.last(c.lista.endpoint);
    EXPECT_EQ(q->keys(), (std::vector<std::string>{"valid", "idJugador"}));
    EXPECT_EQ(q->value("idJugador"), "2468");
    ASSERT_EQ(h.all<game::barraPartidos>().size(), 1u);
    esperaCamisetas(h, {c.izquierda, c.derecha}, 65);
    struct Texto {
      const char* texto;
      float x;
      platform::Color color;
      int fuente;
    } textos[] = {
        {"2", 350, kVerde, game::kFuenteNombre},
        {"-", 380, platform::kWhite, game::kFuenteNombre},
        {"1", 410, kRojo, game::kFuenteNombre},
        // The player's own club is the first of a home record, the second of an away one.
        {"Mi Club", 210, c.lista.sala == game::r_partidosCasa ? game::kOroPropio : platform::kWhite,
         game::kFuenteAlineacion},
        {"Rival FC", 550,
         c.lista.sala == game::r_partidosFuera ? game::kOroPropio : platform::kWhite,
         game::kFuenteAlineacion},
    };
    for (const auto& t : textos) {
      SCOPED_TRACE(t.texto);
      const auto d = textoEn(h, t.texto, t.x, 65);
      ASSERT_TRUE(d.has_value());
      EXPECT_EQ(d->kind, DrawCall::Kind::Text);
      EXPECT_EQ(d->tint, t.color);
      EXPECT_EQ(d->font, t.fuente);
      EXPECT_EQ(d->halign, platform::HAlign::Center);
      EXPECT_EQ(d->valign, platform::VAlign::Middle);
    }
    // The bar's two shirt spots lie under the shirts: its left part starts
    // just left of the row's left point.
    const auto barras = h.sprites("Spr_barraPartidos");
    ASSERT_EQ(barras.size(), 1u);
    const float ancho = h.canvas.sprite("Spr_barraPartidos").width;
    EXPECT_EQ(barras[0].x - ancho / 2, 40 - game::barraPartidos::kMargenIzq);
    EXPECT_EQ(barras[0].y, 65);
    // Done with its reply, the controller goes; the rows stay.
    EXPECT_EQ(h.find<game::descargarPartidos>(), nullptr);
    EXPECT_TRUE(h.sprites("Spr_wait").empty());
  }
}

// The colour depends on comparing the two counts, not on the side: 0-3 gives red then green, and
// 0-0 is as yellow as 2-2.
TEST(Resultados, GoalsAreColouredByWhoWon) {
  struct Caso {
    const char* respuesta;
    platform::Color izquierda, derecha;
  } casos[] = {
      {"A|B|0|3|1|1|1|fin", kRojo, kVerde},
      {"A|B|2|2|1|1|1|fin", kAmarillo, kAmarillo},
      {"A|B|0|0|1|1|1|fin", kAmarillo, kAmarillo},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.respuesta);
    Harness h;
    abrir(h, kCasa, c.respuesta);
    // Kept in a local because izq and der point into it until the end of the round.
    const auto texts = h.texts();
    const DrawCall *izq = nullptr, *der = nullptr;
    for (const auto& t : texts) {
      // Found by position, as in a draw both sides show the same digit.
      if (t.x == 350 && t.y == 65) izq = &t;
      if (t.x == 410 && t.y == 65) der = &t;
    }
    ASSERT_TRUE(izq && der);
    EXPECT_EQ(izq->tint, c.izquierda);
    EXPECT_EQ(der->tint, c.derecha);
  }
}

// On the away list the player's shirt is the right one, so the unsaved values appear as zeros at x
// 720 while the reply's 9, 4, 6 are drawn at x 40. With no id saved either, the request carries
// 123456.
TEST(Resultados, WithNoStoredShirtThePlayersShirtIsDesignZeroInPaletteZero) {
  Harness h;
  abrir(h, kFuera, "Rival|Yo|1|1|9|4|6|fin");
  esperaCamisetas(h, {{40, 9, 4, 6}, {720, 0, 0, 0}}, 65);
  EXPECT_EQ(h.server.last("partidosFuera")->value("idJugador"), "123456");
}

// A record counts only when whole: the trailing "fi" in the last case is neither the end mark nor
// a full record and adds no row. This differs from the league table, where a cut record still
// makes one.
TEST(Resultados, RowsFollowTheReplyAndAMissingFinStillYieldsTheCompleteRecords) {
  struct Caso {
    const char* respuesta;
    std::vector<std::string> primeros;  // the first club's name of each row, in order
  } casos[] = {
      {"fin", {}},
      {"", {}},
      {"Uno|X|1|0|0|0|0|Dos|X|0|1|0|0|0|Tres|X|2|2|0|0|0|fin", {"Uno", "Dos", "Tres"}},
      {"Uno|X|1|0|0|0|0|Dos|X|0|1|0|0|0|", {"Uno", "Dos"}},
      {"Uno|X|1|0|0|0|0|Dos|X|0|1|0|0|0|fi", {"Uno", "Dos"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.respuesta);
    Harness h;
    abrir(h, kCasa, c.respuesta);
    const auto filas = h.all<game::barraPartidos>();
    ASSERT_EQ(filas.size(), c.primeros.size());
    for (std::size_t n = 0; n < filas.size(); ++n) {
      const float y = 65.0f * static_cast<float>(n + 1);
      EXPECT_EQ(filas[n]->x, 40);
      EXPECT_EQ(filas[n]->y, y);
      EXPECT_TRUE(textoEn(h, c.primeros[n], 210, y)) << c.primeros[n];
    }
    EXPECT_EQ(h.find<game::descargarPartidos>(), nullptr);
    EXPECT_TRUE(h.sprites("Spr_wait").empty());
    EXPECT_EQ(h.room(), game::r_partidosCasa);
  }
}

// The restart comes on frame 1001, not 1000. It enters the same list again, so the endpoint gets
// one request from the start and one from the restart.
TEST(Resultados, WithoutAReplyEachListRestartsAndAsksAgain) {
  for (const Lista& l : {kCasa, kFuera}) {
    SCOPED_TRACE(l.endpoint);
    Harness h;
    h.server.silence(l.endpoint);
    h.start(l.sala);
    const long entrada = h.entries();
    h.frames(1000);
    EXPECT_EQ(h.entries(), entrada);
    EXPECT_FALSE(h.sprites("Spr_wait").empty());
    h.frames(1);
    EXPECT_EQ(h.entries(), entrada + 1);
    EXPECT_EQ(h.room(), l.sala);
    EXPECT_EQ(h.server.requestsTo(l.endpoint).size(), 2u);
  }
}

TEST(Resultados, TheBackButtonReturnsSilentlyToTheLeagueTable) {
  for (const Lista& l : {kCasa, kFuera}) {
    Harness h;
    // The table gets no reply, as only the arrival there and the silence are checked.
    h.server.silence("cartasClasificacion");
    abrir(h, l, "fin");
    h.clickOn(*h.find<game::botonSalirClasif>());
    EXPECT_EQ(h.room(), game::r_clasificacion);
    EXPECT_TRUE(h.audio.events().empty());
  }
}

TEST(Partidos, TheLongestNamesStayClearOfTheShirtsAndTheGoals) {
  for (const Lista& l : {kCasa, kFuera}) {
    SCOPED_TRACE(l.endpoint);
    Harness h;
    abrir(h, l,
          "Deportivo Puertollano del Mar|Juventud Cabrales del Río|10|12|3|1|2|"
          "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW|Atlético Peñascal|100|0|3|1|2|");
    const auto barras = h.sprites("Spr_barraPartidos");
    ASSERT_EQ(barras.size(), 2u);
    EXPECT_TRUE(h.shows("Deportivo Puertollano del Mar"));
    EXPECT_TRUE(h.shows("Juventud Cabrales del Río"));
    for (const auto& barra : barras) {
      // Left shirt, name, goals, "-", goals, name, right shirt: side by side.
      std::vector<platform::Rect> fila;
      for (const auto& t : h.texts())
        if (t.y == barra.y) fila.push_back(h.extent(t));
      for (const auto& s : h.sprites("Spr_fondoCamiseta"))
        if (s.y == barra.y) fila.push_back(h.extentOfSprite(s));
      // Five texts and two shirts; the three-digit 100 in the second record is the widest goal
      // count tried.
      ASSERT_EQ(fila.size(), 7u);
      std::sort(fila.begin(), fila.end(),
                [](const auto& a, const auto& b) { return a.left < b.left; });
      for (std::size_t i = 1; i < fila.size(); ++i)
        EXPECT_LT(fila[i - 1].right, fila[i].left) << "piece " << i << " at y " << barra.y;
    }
  }
}

TEST(Partidos, ThePlayersOwnSideOfEveryRowStandsOut) {
  // Home lists put the player's club first, away lists second.
  for (const Lista& l : {kCasa, kFuera}) {
    SCOPED_TRACE(l.endpoint);
    Harness h;
    // Los Tigres is first in both records whichever list is open. On the away list the gold
    // therefore has to fall on Rayo Norte and Unión Pinar, which shows that the side decides and
    // not the name.
    abrir(h, l, "Los Tigres|Rayo Norte|2|1|3|1|2|Los Tigres|Unión Pinar|0|0|3|1|2|");
    const bool enCasa = l.sala == game::r_partidosCasa;
    const auto barras = h.sprites("Spr_barraPartidos");
    ASSERT_EQ(barras.size(), 2u);
    for (const auto& barra : barras) {
      std::vector<DrawCall> nombres;
      for (const auto& t : h.texts())
        if (t.y == barra.y &&
            (t.text == "Los Tigres" || t.text == "Rayo Norte" || t.text == "Unión Pinar"))
          nombres.push_back(t);
      ASSERT_EQ(nombres.size(), 2u);
      std::sort(nombres.begin(), nombres.end(),
                [](const auto& a, const auto& b) { return a.x < b.x; });
      const DrawCall& propio = nombres[enCasa ? 0 : 1];
      const DrawCall& rival = nombres[enCasa ? 1 : 0];
      EXPECT_EQ(propio.tint, game::kOroPropio);
      EXPECT_EQ(rival.tint, platform::kWhite);
    }
  }
}
