/*
 * Places scenery objects in the r_menu room with juego.crear, runs a few frames, and compares the
 * draw calls recorded by the harness with fixed positions, tints and sprite names. The flag test
 * also reads the objects' own fields, since sprite and speed are already chosen when crear
 * returns. Every test builds its own Harness, so nothing carries over.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/shell/bandera.h"
#include "game/shell/camiseta_ne.h"
#include "game/shell/fondo.h"
#include "game/shell/fuentes.h"
#include "game/shell/paleta.h"
#include "tests/support/harness.h"

using testing_support::DrawCall;
using testing_support::Harness;

TEST(CamisetaNE, DrawsItsFixedShirtWithTheClubNameAbove) {
  Harness h;
  h.start(game::r_menu);
  h.juego.crear<game::camisetaNE>(300, 680);
  h.frames(1);
  auto base = h.sprites("Spr_fondoCamiseta");
  auto capa = h.sprites("Spr_disenyoCamiseta");
  ASSERT_EQ(base.size(), 1u);
  ASSERT_EQ(capa.size(), 1u);
  EXPECT_EQ(base[0].tint, game::devuelveColorIndice(3));
  EXPECT_EQ(capa[0].tint, game::devuelveColorIndice(9));
  EXPECT_EQ(capa[0].frame, 6);
  for (const auto& s : {base[0], capa[0]}) {
    EXPECT_FLOAT_EQ(s.x, 300);
    EXPECT_FLOAT_EQ(s.y, 680);
    EXPECT_FLOAT_EQ(s.xscale, 0.85f);
  }
  const DrawCall* nombre = h.text("EQUIPO 1");
  ASSERT_NE(nombre, nullptr);
  EXPECT_FLOAT_EQ(nombre->x, 300);
  EXPECT_FLOAT_EQ(nombre->y, 680 - 45);
  EXPECT_EQ(nombre->outlineWidth, 3);
  EXPECT_EQ(nombre->font, game::kFont2);
  EXPECT_EQ(nombre->tint, platform::kWhite);
  EXPECT_EQ(nombre->outline, platform::kBlack);
  EXPECT_EQ(nombre->halign, platform::HAlign::Center);
  EXPECT_EQ(nombre->valign, platform::VAlign::Middle);
}

TEST(Bandera, PicksOneOfThreeFlagsEvenlyAndWavesAtItsOwnFixedPace) {
  Harness h;
  h.start(game::r_menu);
  // A third of 600 is 200, and the bounds below accept counts from 141 to 259. The standard
  // deviation of a fair pick is about 11.5, so chance alone practically never breaks them.
  constexpr int kBanderas = 600;
  std::map<std::string, int> vistas;
  std::vector<game::bandera*> banderas;
  for (int i = 0; i < kBanderas; ++i) banderas.push_back(h.juego.crear<game::bandera>(100, 700));
  for (auto* b : banderas) {
    ++vistas[b->sprite];
    EXPECT_GE(b->imageSpeed, 0.2f);
    EXPECT_LE(b->imageSpeed, 0.4f);
  }
  ASSERT_EQ(vistas.size(), 3u);
  for (const char* s : {"Spr_bandera1", "Spr_bandera2", "Spr_bandera3"}) {
    EXPECT_GT(vistas[s], kBanderas / 3 - 60) << s;
    EXPECT_LT(vistas[s], kBanderas / 3 + 60) << s;
  }
  const float ritmo = banderas[0]->imageSpeed;
  h.frames(10);
  EXPECT_FLOAT_EQ(banderas[0]->imageSpeed, ritmo);
  EXPECT_FALSE(h.sprites(banderas[0]->sprite).empty());
}

TEST(Fondo, StaysBehindObjectsMadeBeforeIt) {
  Harness h;
  h.start(game::r_menu);
  h.juego.crear<game::camisetaNE>(300, 680);
  h.juego.crear<game::fondo>(512, 384, "Spr_fondo");
  h.frames(1);
  const auto& d = h.drawn();
  // Gives the index of the first draw call with that sprite, or -1 if there is none; a lower index
  // was painted earlier and lies further back.
  auto donde = [&](std::string_view s) {
    for (std::size_t i = 0; i < d.size(); ++i)
      if (d[i].sprite == s) return static_cast<int>(i);
    return -1;
  };
  // -1 has to be ruled out first: it would pass the order check and turn into a huge index in the
  // cast.
  ASSERT_GE(donde("Spr_fondo"), 0);
  EXPECT_LT(donde("Spr_fondo"), donde("Spr_fondoCamiseta"));
  EXPECT_FLOAT_EQ(d[static_cast<std::size_t>(donde("Spr_fondo"))].x, 512);
}
