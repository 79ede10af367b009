/*
 * Tests the screen that turns a finished match's saved numbers into experience, coins, a rating
 * and perhaps a new level, then plays that back over time. Each test fills the save file, opens
 * the screen and reads results both from its live objects and from the save. The reckoning is
 * complete and stored as soon as the screen opens; the frames run afterwards only reveal it: five
 * phases twenty frames apart, then a count-up from frame 120. Checks on saved values can therefore
 * run before any frame, while checks on lines, sounds and the bar depend on exact frame counts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "game/match/analisis.h"
#include "game/shell/fuentes.h"
#include "game/shell/panel_menu_info.h"
#include "game/shell/redondeo.h"
#include "tests/support/harness.h"

using testing_support::DrawCall;
using testing_support::Harness;

namespace {

struct Valores {
  // A key left out here is never written, so the screen falls back on its own default for it; the
  // "nothing saved" case relies on that.
  std::map<std::string, double> config, part;
};

// The analysis screen opened on what the match left in the save file.
struct Analisis {
  Harness h;
  // The save must be written and closed before the room starts, since the screen reads it and
  // stores the rewards while opening.
  explicit Analisis(const Valores& v) {
    h.ini().open("set.vkz");
    for (const auto& [k, x] : v.config) h.ini().writeReal("CONFIG", k, x);
    for (const auto& [k, x] : v.part) h.ini().writeReal("PART", k, x);
    h.ini().close();
    h.start(game::r_analisis);
  }
  game::mostrarAnalisis* a() { return h.find<game::mostrarAnalisis>(); }
  game::panelMenuInfo* panel() { return h.find<game::panelMenuInfo>(); }
  // A missing key reads as -1, a value no test expects, so a reward that was never saved fails its
  // check.
  double guardado(std::string_view sec, std::string_view k) {
    return h.save().number(sec, k).value_or(-1);
  }
  // The bar's filled part is frame 1 of its sprite, drawn to a fraction of its width: 0.96 for
  // 4800 of 5000. The result is -1 while it is not drawn.
  float llenado() {
    for (const auto& d : h.drawn())
      if (d.kind == DrawCall::Kind::Sprite && d.sprite == "Spr_barraExpAnalisis" && d.frame == 1)
        return d.partWidth;
    return -1;
  }
  // Gives the frame of the first such sprite drawn, or -1 if there is none, so a sprite that has
  // not appeared differs from one at frame 0.
  int frameDe(std::string_view sprite) {
    auto v = h.sprites(sprite);
    return v.empty() ? -1 : v[0].frame;
  }
};

Valores ejemploResuelto(double dinero = 1000) {
  return {{{"exp", 4800}, {"dinero", dinero}, {"nivel", 2}},
          {{"ataque", 3}, {"defensa", 2}, {"gf", 5}, {"gc", 2}}};
}

}  // namespace

TEST(Analisis, TheWorkedExample) {
  // Level 2 (5000 to hold) at 4800; a 5-2 win with 3 attacks and 2 defences.
  Analisis t(ejemploResuelto());
  EXPECT_EQ(t.a()->imbatido, 0) << "two goals conceded";
  EXPECT_EQ(t.a()->goleada, 1);
  // Five plays at 20 make 100, the five goals add 250 and the win 300.
  EXPECT_EQ(t.a()->totalExper, 650);
  // One point per play plus one for the rout: 3 + 2 + 1. The win itself adds nothing to the
  // rating.
  EXPECT_EQ(t.a()->valoracion, 6);
  // 4800 + 650 = 5450 passes 5000, so the level rises and experience restarts at 0; the 450 left
  // over is dropped.
  EXPECT_EQ(t.guardado("CONFIG", "nivel"), 3);
  EXPECT_EQ(t.guardado("CONFIG", "exp"), 0);
  EXPECT_EQ(t.guardado("CONFIG", "dinero"), 1650);
  EXPECT_EQ(t.guardado("PART", "resul"), 0);
  EXPECT_EQ(t.guardado("PART", "aumento"), 1);
  EXPECT_TRUE(t.h.log.has("0"));
  // The rating and trophy are the fifth phase, which falls on frame 100.
  t.h.frames(100);
  EXPECT_EQ(t.frameDe("Spr_valoracionEstrellas"), 6);
  EXPECT_EQ(t.frameDe("Spr_trofeoAnalisis"), 0);
}

TEST(Analisis, TheReckoningByResult) {
  struct Caso {
    const char* que;
    Valores v;
    // resul is 0 for a win, 1 for a draw and 2 for a loss, worth 300, 150 and 5. ganancia adds 20
    // per attack or defence, 250 when nothing was conceded and 250 from five goals up. valoracion
    // counts the plays plus one for each of those two bonuses. exp is the saved experience
    // afterwards, 0 after a level-up.
    int resul, ganancia, exp, nivel, aumento, valoracion;
  } casos[] = {
      {"0-0 draw, unbeaten",
       {{{"exp", 100}, {"nivel", 1}}, {{"ataque", 0}, {"defensa", 4}, {"gf", 0}, {"gc", 0}}},
       1,
       80 + 250 + 150,
       580,
       1,
       0,
       5},
      {"a loss still pays 5",
       {{{"exp", 100}, {"nivel", 1}}, {{"ataque", 1}, {"defensa", 1}, {"gf", 1}, {"gc", 3}}},
       2,
       20 + 20 + 5,
       145,
       1,
       0,
       2},
      {"four goals: no rout",
       {{{"exp", 0}, {"nivel", 1}}, {{"ataque", 4}, {"defensa", 3}, {"gf", 4}, {"gc", 1}}},
       0,
       80 + 60 + 300,
       440,
       1,
       0,
       7},
      {"five goals: a rout",
       {{{"exp", 0}, {"nivel", 1}}, {{"ataque", 4}, {"defensa", 3}, {"gf", 5}, {"gc", 1}}},
       0,
       80 + 60 + 250 + 300,
       690,
       1,
       0,
       8},
      {"exactly at the level's experience",
       {{{"exp", 2495}, {"nivel", 1}}, {{"ataque", 0}, {"defensa", 0}, {"gf", 0}, {"gc", 1}}},
       2,
       5,
       2500,
       1,
       0,
       0},
      {"one point above it",
       {{{"exp", 2496}, {"nivel", 1}}, {{"ataque", 0}, {"defensa", 0}, {"gf", 0}, {"gc", 1}}},
       2,
       5,
       0,
       2,
       1,
       0},
      {"one level at most",
       {{{"exp", 2400}, {"nivel", 1}}, {{"ataque", 4}, {"defensa", 4}, {"gf", 8}, {"gc", 0}}},
       0,
       80 + 80 + 250 + 250 + 300,
       0,
       2,
       1,
       10},
      {"nothing saved: the defaults", {{}, {}}, 0, 60 + 40 + 250 + 300, 650, 1, 0, 6},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    Analisis t(c.v);
    // None of these cases saves a balance, so the screen's default of 100000 is the starting
    // point: the 0-0 draw must end at 100480.
    const double antes = c.v.config.count("dinero") ? c.v.config.at("dinero") : 100000;
    EXPECT_EQ(t.a()->totalExper, c.ganancia);
    EXPECT_EQ(t.a()->valoracion, c.valoracion);
    EXPECT_EQ(t.guardado("PART", "resul"), c.resul);
    EXPECT_EQ(t.guardado("CONFIG", "exp"), c.exp);
    EXPECT_EQ(t.guardado("CONFIG", "nivel"), c.nivel);
    EXPECT_EQ(t.guardado("PART", "aumento"), c.aumento);
    EXPECT_EQ(t.guardado("CONFIG", "dinero"), antes + c.ganancia)
        << "the coins gained equal the experience";
    EXPECT_TRUE(t.h.log.has(std::to_string(c.exp)));
  }
}

TEST(Analisis, TheLinesAppearOneEveryTwentyFramesWithTheirSound) {
  // Five goals and none conceded earn both bonuses, so each of the four reward lines has something
  // to show.
  Analisis t({{{"exp", 0}, {"nivel", 1}}, {{"ataque", 3}, {"defensa", 2}, {"gf", 5}, {"gc", 0}}});
  for (const char* titulo : {"DEFENSA", "ATAQUE", "RESULTADO"}) {
    const DrawCall* d = t.h.text(titulo);
    ASSERT_NE(d, nullptr) << titulo;
    EXPECT_EQ(d->tint, platform::kBlack);
    EXPECT_EQ(d->outline, platform::kWhite);
  }
  struct Fase {
    const char* linea;  // nullptr: the trophy and the rating
  } fases[] = {{"Jugadas (2) x 20 = 40"},
               {"Imbatido  x 250 = 250"},
               {"Jugadas (3) x 20 = 60"},
               {"+4 Goles  x 250 = 250"},
               {nullptr}};
  int n = 0;
  for (const Fase& f : fases) {
    ++n;
    // Stopping one frame short of the phase proves that neither its line nor its sound comes
    // early; the single frame after it must bring both.
    t.h.frames(19);
    if (f.linea) {
      EXPECT_FALSE(t.h.shows(f.linea)) << f.linea;
    }
    EXPECT_EQ(t.h.audio.timesPlayed("sonidoBien"), n - 1);
    t.h.frames(1);
    EXPECT_EQ(t.h.audio.timesPlayed("sonidoBien"), n);
    if (f.linea) {
      const DrawCall* d = t.h.text(f.linea);
      ASSERT_NE(d, nullptr) << f.linea;
      EXPECT_EQ(d->tint, platform::kWhite);
      EXPECT_EQ(d->outline, platform::kBlack);
      EXPECT_EQ(d->outlineWidth, 2);
      EXPECT_EQ(d->font, game::kFont2);
      // Sparks in white to grey burst around the new line.
      int chispas = 0;
      for (const auto& p : t.h.effects.particles()) {
        // Sparks of earlier bursts are still alive, so only those with nearly their full life left
        // belong to the line that has just appeared.
        if (p.kind != platform::EffectKind::Spark || p.life < 29) continue;
        ++chispas;
        EXPECT_NEAR(p.x, d->x, 100);
        EXPECT_NEAR(p.y, d->y, 25);
        EXPECT_TRUE(p.color.r == p.color.g && p.color.g == p.color.b && p.color.r >= 128);
      }
      // Without this count the checks in the loop would pass even if no spark had been made.
      EXPECT_GT(chispas, 0);
    } else {
      EXPECT_EQ(t.frameDe("Spr_trofeoAnalisis"), 0);
      EXPECT_EQ(t.frameDe("Spr_valoracionEstrellas"), 3 + 2 + 1 + 1);
      for (const auto& p : t.h.effects.particles())
        if (p.kind == platform::EffectKind::Spark && p.life >= 29) {
          // The last burst is told from the grey ones by full red and green; its blue is left
          // open.
          EXPECT_EQ(p.color.r, 255);
          EXPECT_EQ(p.color.g, 255);
        }
    }
  }
  EXPECT_EQ(t.frameDe("Spr_trofeoAnalisis"), 0);
}

TEST(Analisis, TheFillCountsTheCoinsUpToTheNewBalance) {
  struct Caso {
    Valores v;
    int mostrado;  // the coins the panel ends on
  } casos[] = {
      {ejemploResuelto(1000), 1650},
      // A loss gains 45: the count rises in steps of 10 to 50, the save is exact.
      {{{{"exp", 0}, {"nivel", 1}, {"dinero", 1000}},
        {{"ataque", 1}, {"defensa", 1}, {"gf", 0}, {"gc", 2}}},
       1050},
  };
  for (const Caso& c : casos) {
    Analisis t(c.v);
    const int antes = static_cast<int>(c.v.config.at("dinero"));
    EXPECT_TRUE(t.h.shows(std::to_string(antes)))
        << "the panel read the balance before the reckoning";
    const int ganancia = t.a()->totalExper;
    const int experAntes = t.a()->exper;
    // Frame 119 is the last one before the count-up, so the panel must still show the old balance.
    t.h.frames(119);
    EXPECT_EQ(t.panel()->dinero, antes);
    const int sonidos = t.h.audio.timesPlayed("sonidoBien");
    t.h.frames(1);  // phase 6, and the fill's first step with it
    EXPECT_EQ(t.panel()->dinero, antes + 10);
    EXPECT_EQ(t.a()->exper, experAntes + 10);
    // One sound belongs to the phase and one to the first step of the count.
    EXPECT_EQ(t.h.audio.timesPlayed("sonidoBien"), sonidos + 2);
    // Steps of 10, rounded up: 650 takes 65 and 45 takes 5. The panel thus ends on 1050 in the
    // second case, although 1045 is saved.
    const int pasos = (ganancia + 9) / 10;
    t.h.frames(pasos - 1);
    EXPECT_EQ(t.panel()->dinero, c.mostrado);
    EXPECT_TRUE(t.h.shows(std::to_string(c.mostrado)));
    t.h.frames(5);
    EXPECT_EQ(t.panel()->dinero, c.mostrado) << "the fill stops";
    // One sound for the phase and one per step; the five extra frames must add none.
    EXPECT_EQ(t.h.audio.timesPlayed("sonidoBien"), sonidos + 1 + pasos);
    EXPECT_EQ(t.guardado("CONFIG", "dinero"), antes + ganancia);
  }
}

TEST(Analisis, TheBarFillsToItsEndAndTheStarsKeepTheOldLevel) {
  Analisis t(ejemploResuelto());
  EXPECT_FLOAT_EQ(t.llenado(), 4800.0f / 5000.0f);
  // Frame 120 already takes a step, so frames 120 to 129 make ten of them: 4800 + 100.
  t.h.frames(129);  // ten steps of the fill, from frame 120 on
  EXPECT_FLOAT_EQ(t.llenado(), 4900.0f / 5000.0f);
  // The remaining 55 steps would carry the count to 5450, past the 5000 the bar stands for.
  t.h.frames(60);
  EXPECT_FLOAT_EQ(t.llenado(), 1.0f) << "at most the whole bar";
  const auto estrellas = t.h.sprites("Spr_estrellaSimple");
  ASSERT_EQ(estrellas.size(), 2u);
  // The save already holds level 3, but the left star must keep the level the match began with and
  // the right one the next.
  const DrawCall* izq = t.h.text("2");
  const DrawCall* der = t.h.text("3");
  ASSERT_NE(izq, nullptr);
  ASSERT_NE(der, nullptr);
  EXPECT_FLOAT_EQ(izq->x, std::min(estrellas[0].x, estrellas[1].x));
  EXPECT_FLOAT_EQ(der->x, std::max(estrellas[0].x, estrellas[1].x));
  EXPECT_EQ(t.h.sprites("Spr_panelAnalisis").size(), 1u);
}

TEST(Analisis, TheExitLeadsToTheUploadAtAnyTimeWithoutASound) {
  Analisis t(ejemploResuelto());
  // Frame 5 is well before the first phase, so leaving here skips the whole presentation.
  t.h.frames(5);
  auto* salir = t.h.find<game::botonSalirAnalisis>();
  ASSERT_NE(salir, nullptr);
  EXPECT_EQ(salir->sprite, "Spr_botonSalir");
  // Sounds made while the screen opened are forgotten, so that the count below covers the click
  // alone.
  t.h.audio.clear();
  t.h.clickOn(*salir);
  EXPECT_EQ(t.h.room(), game::r_finalizarPartido);
  EXPECT_EQ(t.h.audio.timesPlayed("sonidoBien"), 0);
  // The rewards were saved before anything showed.
  EXPECT_EQ(t.guardado("CONFIG", "nivel"), 3);
}

TEST(Analisis, EachHeadingSitsWithinItsHeaderStrip) {
  Analisis t({{{"exp", 0}, {"nivel", 1}}, {{"ataque", 3}, {"defensa", 2}, {"gf", 5}, {"gc", 0}}});
  const auto panel = t.h.sprites("Spr_panelAnalisis");
  ASSERT_EQ(panel.size(), 1u);
  // The panel art's coloured heading strips run from 18 to 62 px below its top.
  const float arriba = t.h.extentOfSprite(panel[0]).top;
  for (const char* titulo : {"DEFENSA", "ATAQUE", "RESULTADO"}) {
    const DrawCall* d = t.h.text(titulo);
    ASSERT_NE(d, nullptr) << titulo;
    // The text's y is taken as its vertical centre, so a heading 34 px high fits only with its
    // centre between 35 and 45 px below the panel's top.
    const float centro = d->y, alto = 34;  // font 4's size
    EXPECT_GE(centro - alto / 2, arriba + 18) << titulo;
    EXPECT_LE(centro + alto / 2, arriba + 62) << titulo;
  }
}

TEST(Analisis, NumbersFarPastAnyMatchReckonWithoutWrappingRound) {
  // A damaged save file: counts and a level past anything a match makes, and
  // coins and experience at the top of 64 bits.
  Analisis t({{{"exp", 1e30}, {"dinero", 1e30}, {"nivel", 1e12}},
              {{"ataque", 1e12}, {"defensa", 3e9}, {"gf", 1e12}, {"gc", 0}}});
  const int tope = game::kTopeEntero;
  EXPECT_EQ(t.a()->ataque, tope);
  // Both play counts are cut to the limit, and the clean sheet and the rout add one each. The sum
  // must still fit an int.
  EXPECT_EQ(t.a()->valoracion, 2 * tope + 2);
  EXPECT_GT(t.a()->totalExper, 0);
  EXPECT_EQ(t.guardado("CONFIG", "nivel"), tope + 1);  // a level-up past the top
  // The save holds reals, so the limit is compared after the same conversion to double, which
  // cannot hold INT64_MAX exactly.
  EXPECT_EQ(t.guardado("CONFIG", "dinero"), static_cast<double>(INT64_MAX));
  // The stars show the level and the next; the count-up never turns the coins negative.
  t.h.frames(200);
  EXPECT_TRUE(t.h.shows(std::to_string(tope)));
  EXPECT_TRUE(t.h.shows(std::to_string(tope + 1)));
  EXPECT_EQ(t.panel()->dinero, INT64_MAX);
}
