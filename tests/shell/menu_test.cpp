/*
 * Starts the r_menu room and checks what a player would hear, see and reach by clicking: the music
 * switch, the button targets, the news lines, the background and the coin panel. Sound is judged
 * by the events added after a marked position in the audio log, and layering by the order of the
 * draw calls. Values for the panel must be in the save file before the room starts, as the tests
 * store them first.
 */
#include "game/shell/menu.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/shell/paleta.h"
#include "game/shell/panel_menu_info.h"
#include "tests/support/harness.h"

using testing_support::DrawCall;
using testing_support::Harness;

namespace {

// Gives the audio events from position n on. n is capped at the list's size, so a mark past the
// end yields an empty list instead of an invalid range.
std::vector<testing_support::FakeAudio::Event> desde(const Harness& h, std::size_t n) {
  const auto& e = h.audio.events();
  return {e.begin() + static_cast<long>(std::min(n, e.size())), e.end()};
}

// Expects exactly two events, a stop and a looped musica1. If the count is off, the ASSERT leaves
// just this helper before ev[0] and ev[1] are read, and the calling test carries on.
void esperaMusicaDelMenu(const std::vector<testing_support::FakeAudio::Event>& ev) {
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_TRUE(ev[0].name.empty());  // stop everything first
  EXPECT_EQ(ev[1].name, "musica1");
  EXPECT_TRUE(ev[1].loop);
}

// Index of the first draw call that satisfies f, or -1. Later calls paint over earlier ones, so a
// higher index lies nearer the front.
int indiceDe(const Harness& h, const std::function<bool(const DrawCall&)>& f) {
  const auto& d = h.drawn();
  auto it = std::find_if(d.begin(), d.end(), f);
  return it == d.end() ? -1 : static_cast<int>(it - d.begin());
}

}  // namespace

TEST(MenuPrincipal, EnteringAfterAMatchSwitchesToTheMenuMusicReseedsAndClearsTheWeather) {
  Harness h;
  h.audio.play("musicaJuego", true);
  h.juego.g.tiempo = 2;
  const int semillas = h.random.randomizeCount();
  // Marked after musicaJuego has started, so that its own event stays out of the two expected from
  // entering the menu.
  const std::size_t antes = h.audio.events().size();
  h.start(game::r_menu);
  esperaMusicaDelMenu(desde(h, antes));
  EXPECT_FALSE(h.audio.isPlaying("musicaJuego"));
  EXPECT_TRUE(h.audio.isPlaying("musica1"));
  EXPECT_EQ(h.random.randomizeCount(), semillas + 1);
  EXPECT_EQ(h.juego.g.tiempo, 4);
}

TEST(MenuPrincipal, TheMusicPlaysOnThroughTheChestShopAndRestartsBackOnTheMenu) {
  Harness h;
  h.start(game::r_menu);
  h.frames(1);
  const std::size_t antes = h.audio.events().size();
  h.clickOn(*h.find<game::botonFichaje>());
  ASSERT_EQ(h.room(), game::r_cofres);
  h.frames(30);
  for (const auto& e : desde(h, antes))  // the shop leaves the music alone
    EXPECT_TRUE(e.name != "musica1" && !e.name.empty()) << "music touched: '" << e.name << "'";
  EXPECT_TRUE(h.audio.isPlaying("musica1"));

  // A fresh mark, so that sounds from the shop visit are not counted among the two events of the
  // return.
  const std::size_t enTienda = h.audio.events().size();
  h.juego.irA(game::r_menu);
  h.frames(1);
  esperaMusicaDelMenu(desde(h, enTienda));
}

TEST(MenuPrincipal, EachFeatureButtonOpensItsScreenWithSonidoBien) {
  struct Caso {
    const char* boton;
    // find is a template on the button's class, so each row wraps its own call in a function that
    // returns the common platform::Instance pointer.
    std::function<platform::Instance*(const Harness&)> buscar;
    game::Sala destino;
  };
  const Caso casos[] = {
      {"botonPartido", [](const Harness& h) { return h.find<game::botonPartido>(); },
       game::r_versus},
      {"botonEquipo", [](const Harness& h) { return h.find<game::botonEquipo>(); },
       game::r_camisetas},
      {"botonFichaje", [](const Harness& h) { return h.find<game::botonFichaje>(); },
       game::r_cofres},
      {"botonAli", [](const Harness& h) { return h.find<game::botonAli>(); }, game::r_gestionMazo},
      {"botonHistoria", [](const Harness& h) { return h.find<game::botonHistoria>(); },
       game::r_clasificacion},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.boton);
    // A new Harness per case: the click leaves the menu, and the count of sonidoBien would
    // otherwise add up across rows.
    Harness h;
    h.start(game::r_menu);
    h.frames(1);
    auto* b = c.buscar(h);
    ASSERT_NE(b, nullptr);
    h.clickOn(*b);
    EXPECT_EQ(h.room(), c.destino);
    EXPECT_EQ(h.audio.timesPlayed("sonidoBien"), 1);
  }
}

TEST(MenuPrincipal, TheNewsLinesAreDrawnAfterTheMatchButtonCentredOnTheScreen) {
  struct Linea {
    const char* texto;
    platform::Color relleno;
    float y;
  };
  const Linea lineas[] = {
      {"El Torneo comenzará en una semana", platform::kWhite, 544},
      {"Además ya no competiréis sólo con hispanos, sino a nivel mundial", game::kAmarillo, 608},
  };
  Harness h;
  h.start(game::r_menu);
  h.frames(1);
  const int imagen = indiceDe(h, [](const DrawCall& c) { return c.sprite == "Spr_botonPartido"; });
  ASSERT_GE(imagen, 0);
  for (const auto& l : lineas) {
    SCOPED_TRACE(l.texto);
    const DrawCall* t = h.text(l.texto);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, DrawCall::Kind::OutlinedText);
    EXPECT_EQ(t->tint, l.relleno);
    EXPECT_EQ(t->outline, platform::kBlack);
    EXPECT_EQ(t->outlineWidth, 2);
    EXPECT_EQ(t->font, game::kFont2);
    EXPECT_EQ(t->halign, platform::HAlign::Center);
    EXPECT_FLOAT_EQ(t->x, platform::kScreenWidth / 2.0f);
    EXPECT_FLOAT_EQ(t->y, l.y);
    EXPECT_GT(indiceDe(h, [&](const DrawCall& c) { return c.text == l.texto; }), imagen);
  }
}

TEST(MenuPrincipal, TheButtonsLeaveTheNewsLinesClear) {
  Harness h;
  h.start(game::r_menu);
  for (auto* b : h.all<game::BotonPush>()) {
    const platform::Rect r = b->bbox();
    // An empty box could meet the limits below without proving anything, so the height is checked
    // first.
    EXPECT_GT(r.bottom, r.top) << b->sprite;  // the art is there
    // The upper news line is placed at y 544, so a button ending above 500 keeps more than 44 px
    // away from that point.
    EXPECT_LT(r.bottom, 500) << b->sprite;
    EXPECT_GE(r.left, 0) << b->sprite;
    EXPECT_LE(r.right, platform::kScreenWidth) << b->sprite;
  }
}

TEST(MenuPrincipal, TheBackgroundIsDrawnFirstOverTheWholeScreen) {
  Harness h;
  h.start(game::r_menu);
  ASSERT_FALSE(h.drawn().empty());
  const DrawCall& primero = h.drawn().front();
  EXPECT_EQ(primero.sprite, "Spr_fondoMenu");
  EXPECT_FLOAT_EQ(primero.x, 512);
  EXPECT_FLOAT_EQ(primero.y, 384);
}

TEST(PanelMenuInfo, ShowsTheCoinsAndLevelOfTheSaveFileOrItsDefaults) {
  struct Caso {
    const char* nombre;
    std::optional<double> dinero, nivel;
    const char* muestraDinero;
    const char* muestraNivel;
  };
  // The third case tells a stored 0 from a missing key: the coins must show 0 and not 100000,
  // while the absent level still falls back to 1.
  const Caso casos[] = {
      {"empty save file", std::nullopt, std::nullopt, "100000", "1"},
      {"both saved", 2500, 7, "2500", "7"},
      {"coins only", 0, std::nullopt, "0", "1"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Harness h;
    h.ini().open("set.vkz");
    if (c.dinero) h.ini().writeReal("CONFIG", "dinero", *c.dinero);
    if (c.nivel) h.ini().writeReal("CONFIG", "nivel", *c.nivel);
    h.ini().close();
    h.start(game::r_menu);
    auto* p = h.find<game::panelMenuInfo>();
    ASSERT_NE(p, nullptr);

    const DrawCall* d = h.text(c.muestraDinero);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->tint, game::kNaranja);
    EXPECT_EQ(d->outline, platform::kBlack);
    EXPECT_EQ(d->halign, platform::HAlign::Left);
    EXPECT_EQ(d->valign, platform::VAlign::Middle);
    EXPECT_FLOAT_EQ(d->x, p->x);
    EXPECT_FLOAT_EQ(d->y, p->y);

    const auto textos = h.texts();
    const DrawCall* n = nullptr;
    // Matched by text and by x, 230 right of the panel's own x, because a text as short as "1"
    // could also be drawn elsewhere. n points into textos, which therefore has to stay alive until
    // the checks end.
    for (const auto& t : textos)
      if (t.text == c.muestraNivel && t.x == p->x + 230) n = &t;
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->tint, platform::kBlack);
    EXPECT_EQ(n->outline, platform::kWhite);
    EXPECT_EQ(n->halign, platform::HAlign::Left);
    EXPECT_FLOAT_EQ(n->y, p->y);
    for (const DrawCall* t : {d, n}) {
      EXPECT_EQ(t->outlineWidth, 2);
      EXPECT_EQ(t->font, game::kFont2);
    }
  }
}

TEST(PanelMenuInfo, FollowsChangesToTheBalanceAndDrawsItsImageBehindTheText) {
  Harness h;
  h.start(game::r_menu);
  auto* p = h.find<game::panelMenuInfo>();
  // With no balance stored the panel starts at 100000 and must draw 100010 on the next frame; a
  // text fixed at creation would still show the old amount.
  p->dinero += 10;
  h.frames(1);
  EXPECT_TRUE(h.shows("100010"));
  EXPECT_FALSE(h.shows("100000"));
  auto panel = h.sprites("Spr_panelMenuInfo");
  ASSERT_EQ(panel.size(), 1u);
  // The coin text starts 52 px into the 400 px wide panel.
  EXPECT_FLOAT_EQ(panel[0].x, p->x - 52 + 200);
  EXPECT_FLOAT_EQ(panel[0].y, p->y);
  EXPECT_LT(indiceDe(h, [](const DrawCall& c) { return c.sprite == "Spr_panelMenuInfo"; }),
            indiceDe(h, [](const DrawCall& c) { return c.text == "100010"; }));
}
