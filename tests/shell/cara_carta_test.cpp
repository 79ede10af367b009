/*
 * Checks how player cards and shirts are drawn by comparing the recorded draw calls with expected
 * ones. `dibujo` records a single drawing routine as one frame, and `carta` uses it to draw a card
 * centred at (400, 300). `comprobar` then compares a whole frame in order, while `buscar` picks
 * out one image or text from it. The weather test instead places a card object in a running room,
 * so that the weather comes from the game's state.
 */
#include "game/shell/cara_carta.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "game/shell/camiseta.h"
#include "game/shell/fuentes.h"
#include "game/shell/paleta.h"
#include "tests/support/harness.h"

using game::CaraCarta;
using game::Variante;
using platform::Color;
using testing_support::DrawCall;
using testing_support::Harness;

namespace {

// What one drawing routine puts on the screen, on its own.
std::vector<DrawCall> dibujo(Harness& h, const std::function<void(platform::Canvas&)>& f) {
  // Opening a new frame keeps earlier draws out of the result, which the tests that count draw
  // calls depend on even when they reuse one harness.
  h.canvas.beginFrame();
  f(h.canvas);
  h.canvas.endFrame();
  return h.canvas.frame();
}

// The centre (400, 300) is repeated in comprobar and in the absolute positions some tests expect,
// so they must change together. The default weather 4 differs from the 1 that ruiz() favours,
// which leaves the level text black.
std::vector<DrawCall> carta(Harness& h, const CaraCarta& k, Variante v, int tiempo = 4,
                            bool conPrecio = false) {
  return dibujo(
      h, [&](platform::Canvas& c) { game::dibujarCarta(c, k, 400, 300, v, tiempo, conPrecio); });
}

// Returns the first draw whose sprite name or whole text equals the argument; part of a text
// doesn't match. The result is a copy, so it outlives a temporary frame passed in.
std::optional<DrawCall> buscar(const std::vector<DrawCall>& d, std::string_view spriteOTexto) {
  for (const auto& c : d)
    if (c.sprite == spriteOTexto || c.text == spriteOTexto) return c;
  return std::nullopt;
}

// The base card that tests adjust one field at a time. Its level 12 falls in frame tier 2, its
// form 85 in the orange band, and its weather 1 is the one the highlight test matches.
CaraCarta ruiz() {
  CaraCarta k;
  k.pos = 3;
  k.nivel = 12;
  k.forma = 85;
  k.nombre = "Ruiz";
  k.clima = 1;
  k.tipoD = 5;
  k.c1 = game::devuelveColorIndice(1);
  k.c2 = game::devuelveColorIndice(5);
  return k;
}

// One expected draw of a card face: an image (sprite, frame, scale) or an
// outlined text (text, fill, outline, font), at an offset from the card's centre.
struct Esperado {
  // Sprite name or displayed text, depending on the draw. `frame` and `escala` are compared only
  // for sprites, `contorno` and `fuente` only for texts; `tinte` is the sprite's tint or the
  // text's fill.
  const char* que;
  int frame;
  float dx, dy, escala;
  Color tinte, contorno;
  int fuente;
};

void comprobar(const std::vector<DrawCall>& d, const std::vector<Esperado>& e) {
  // Stops before the loop on a length mismatch, which keeps d[i] in range. An ASSERT here leaves
  // only this helper, not the calling test.
  ASSERT_EQ(d.size(), e.size());
  for (std::size_t i = 0; i < e.size(); ++i) {
    SCOPED_TRACE(e[i].que);
    const DrawCall& c = d[i];
    EXPECT_FLOAT_EQ(c.x, 400 + e[i].dx);
    EXPECT_FLOAT_EQ(c.y, 300 + e[i].dy);
    EXPECT_EQ(c.tint, e[i].tinte);
    if (c.kind == DrawCall::Kind::Sprite) {
      EXPECT_EQ(c.sprite, e[i].que);
      EXPECT_EQ(c.frame, e[i].frame);
      EXPECT_FLOAT_EQ(c.xscale, e[i].escala);
      EXPECT_FLOAT_EQ(c.yscale, e[i].escala);
      EXPECT_FLOAT_EQ(c.alpha, 1);
    } else {
      // Whatever isn't a sprite must be an outlined text, so a plain text or a shape in the card
      // fails here.
      ASSERT_EQ(c.kind, DrawCall::Kind::OutlinedText);
      EXPECT_EQ(c.text, e[i].que);
      EXPECT_EQ(c.outline, e[i].contorno);
      EXPECT_EQ(c.outlineWidth, 2);
      EXPECT_EQ(c.font, e[i].fuente);
      EXPECT_EQ(c.halign, platform::HAlign::Center);
      EXPECT_EQ(c.valign, platform::VAlign::Middle);
    }
  }
}

}  // namespace

// Index 0 is white in its own right, while 25 and -1 lie just outside the table on either side and
// fall back to white.
TEST(Paleta, KnownEntriesAndWhiteOutsideTheTable) {
  struct Caso {
    int indice;
    Color color;
  };
  const Caso casos[] = {
      {0, {255, 255, 255}},  {1, {64, 77, 255}}, {6, {0, 0, 0}},        {9, {252, 180, 130}},
      {16, {150, 150, 150}}, {24, {157, 0, 44}}, {25, {255, 255, 255}}, {-1, {255, 255, 255}},
  };
  for (const auto& c : casos) EXPECT_EQ(game::devuelveColorIndice(c.indice), c.color) << c.indice;
}

// The order is part of the expectation because later draws cover earlier ones: background, shirt
// base, shirt design, frame, and then the texts and the weather icon on top.
TEST(CaraCarta, FullSizeFaceDrawsEveryPartInOrder) {
  Harness h;
  const CaraCarta k = ruiz();
  const Color negro = platform::kBlack, blanco = platform::kWhite;
  comprobar(carta(h, k, Variante::Mano),
            {
                {"Spr_cartasFondo", 2, 0, 0, 1, blanco, {}, 0},
                {"Spr_fondoCamiseta", 0, 0, 0, 0.6f, k.c1, {}, 0},
                {"Spr_disenyoCamiseta", 5, 0, 0, 0.6f, k.c2, {}, 0},
                {"Spr_cartaSup", 2, 0, 0, 1, blanco, {}, 0},
                {"12", 0, 0, -80, 1, negro, blanco, game::kFont2},
                {"Ruiz", 0, 0, -30, 1, negro, blanco, game::kFont2},
                {"Spr_tiempoClima", 1, 0, 25, 1, blanco, {}, 0},
                {"85", 0, 0, 100, 1, game::kNaranja, negro, game::kFont2},
            });
}

// The background and frame use their own smaller art at scale 1, while the shirt and weather icon
// are the full-size art at half the scale. Text offsets halve too, for example -80 to -40 for the
// level. `estado` is 1 here, yet the name is drawn without it.
TEST(CaraCarta, LineupSizeFaceDrawsEveryPartInOrder) {
  Harness h;
  CaraCarta k = ruiz();
  k.estado = 1;
  const Color negro = platform::kBlack, blanco = platform::kWhite;
  comprobar(carta(h, k, Variante::Alineacion, k.clima),  // no weather highlight at this size
            {
                {"Spr_cartasFondo50", 2, 0, 0, 1, blanco, {}, 0},
                {"Spr_fondoCamiseta", 0, 0, 0, 0.3f, k.c1, {}, 0},
                {"Spr_disenyoCamiseta", 5, 0, 0, 0.3f, k.c2, {}, 0},
                {"Spr_cartaSup50", 2, 0, 0, 1, blanco, {}, 0},
                {"12", 0, 0, -40, 1, negro, blanco, game::kFont5},
                {"Ruiz", 0, 0, -15, 1, negro, blanco, game::kFont5},
                {"Spr_tiempoClima", 1, 0, 12, 0.5f, blanco, {}, 0},
                {"85", 0, 0, 50, 1, game::kNaranja, negro, game::kFont5},
            });
}

// The rows fit (nivel - 1) / 5 in whole numbers: 5 gives 0, 6 gives 1, 15 gives 2 and 16 gives 3.
// The function is checked first, then the frame drawn in four variants, so a failure shows whether
// the sum or the drawing is off.
TEST(CaraCarta, TheFrameTierRisesEveryFiveLevels) {
  struct Caso {
    int nivel, tier;
  };
  const Caso casos[] = {{1, 0},  {2, 0},  {5, 0},  {6, 1}, {10, 1},
                        {11, 2}, {15, 2}, {16, 3}, {20, 3}};
  Harness h;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nivel);
    EXPECT_EQ(game::marcoNivel(c.nivel), c.tier);
    CaraCarta k = ruiz();
    k.nivel = c.nivel;
    for (auto v : {Variante::Mano, Variante::HuecoOcupado, Variante::Mazo}) {
      const auto marco = buscar(carta(h, k, v), "Spr_cartaSup");
      ASSERT_TRUE(marco);
      EXPECT_EQ(marco->frame, c.tier);
    }
    const auto mitad = buscar(carta(h, k, Variante::Alineacion), "Spr_cartaSup50");
    ASSERT_TRUE(mitad);
    EXPECT_EQ(mitad->frame, c.tier);
  }
}

TEST(CaraCarta, LevelsBeyondTheArtsTiersShowItsLastFrame) {
  Harness h;
  for (const char* arte : {"Spr_cartaSup", "Spr_cartaSup50"}) {
    SCOPED_TRACE(arte);
    // Read from the art, so the test still aims past the end if frames are added.
    const int frames = h.canvas.sprite(arte).frames;
    // With a single frame, the last one would also be the first, and the check below couldn't tell
    // them apart.
    ASSERT_GT(frames, 1);
    CaraCarta k = ruiz();
    // With 4 frames, for example, the level is 33 and its tier 6, while the last frame is 3.
    k.nivel = 3 + 5 * (frames + 2);  // three tiers past the last
    // Picks a variant that draws this art: the hand uses the full-size frame and the lineup the
    // smaller one.
    const auto v = std::string_view(arte) == "Spr_cartaSup" ? Variante::Mano : Variante::Alineacion;
    const auto marco = buscar(carta(h, k, v), arte);
    ASSERT_TRUE(marco);
    EXPECT_EQ(marco->frame, frames - 1);
  }
}

// Level 20 belongs to tier 3, as the occupied slot shows. The roulette holds the frame at 0 but
// still writes the true level, so only the art is fixed.
TEST(CaraCarta, TheRouletteCardAlwaysUsesTheFirstFrameTier) {
  Harness h;
  CaraCarta k = ruiz();
  k.nivel = 20;
  EXPECT_EQ(buscar(carta(h, k, Variante::Ruleta), "Spr_cartaSup")->frame, 0);
  EXPECT_EQ(buscar(carta(h, k, Variante::HuecoOcupado), "Spr_cartaSup")->frame, 3);
  EXPECT_TRUE(buscar(carta(h, k, Variante::Ruleta), "20"));
}

// The rows sit on both sides of each limit: 100 and above is green, 70 to 99 orange, and below 70
// red.
TEST(CaraCarta, FormColours) {
  struct Caso {
    int forma;
    Color color;
  };
  const Caso casos[] = {{101, {0, 255, 0}},   {100, {0, 255, 0}}, {99, {255, 160, 64}},
                        {70, {255, 160, 64}}, {69, {255, 0, 0}},  {1, {255, 0, 0}}};
  Harness h;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.forma);
    CaraCarta k = ruiz();
    k.forma = c.forma;
    for (auto v : {Variante::Mano, Variante::Mazo, Variante::Alineacion, Variante::Ruleta}) {
      // The form is found by its own text, so a row must not use 12, which is also the level
      // written on the card.
      const auto t = buscar(carta(h, k, v), std::to_string(c.forma));
      ASSERT_TRUE(t);
      EXPECT_EQ(t->tint, c.color);
      EXPECT_EQ(t->outline, platform::kBlack);
    }
  }
}

namespace {
// A card that draws itself with the match weather, as the match and squad
// screens' cards do.
struct CartaEnPantalla : game::Objeto {
  CartaEnPantalla(game::Juego& j, CaraCarta k, Variante v) : Objeto(j), cara(std::move(k)), v(v) {}
  // The weather is read at draw time, not when the card is created, so a test can still change it
  // in between.
  void onDraw() override { game::dibujarCarta(canvas(), cara, x, y, v, g().tiempo); }
  CaraCarta cara;
  Variante v;
};
}  // namespace

// Two things must hold for green: the match weather equals the card's, and the variant is one that
// highlights. The squad list and lineup stay black even when the weather matches. The outline is
// white either way.
TEST(CaraCarta, TheLevelIsDarkGreenWhenTheCardsWeatherIsTheMatchWeather) {
  struct Caso {
    const char* donde;
    Variante v;
    int tiempo;
    Color nivel;
  };
  const Color verde{0, 128, 0}, negro = platform::kBlack;
  // The card favours rain (1).
  const Caso casos[] = {
      {"hand, rain match", Variante::Mano, 1, verde},
      {"play slot, rain match", Variante::HuecoOcupado, 1, verde},
      {"roulette, rain match", Variante::Ruleta, 1, verde},
      {"chest card, rain set", Variante::Cofre, 1, verde},
      {"hand, snow match", Variante::Mano, 3, negro},
      {"hand, outside a match", Variante::Mano, 4, negro},
      {"squad list, rain set", Variante::Mazo, 1, negro},
      {"squad lineup, rain set", Variante::Alineacion, 1, negro},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.donde);
    Harness h;
    h.start(game::r_menu);
    h.juego.crear<CartaEnPantalla>(200, 650, ruiz(), c.v);
    // Set after the room starts, which would overwrite it, and before the frame that draws the
    // card.
    h.juego.g.tiempo = c.tiempo;  // the menu sets 4 when it opens
    h.frames(1);
    const DrawCall* t = h.text("12");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tint, c.nivel);
    EXPECT_EQ(t->outline, platform::kWhite);
  }
}

// Name and flag are drawn as one text, so an exact search for the name alone finds nothing in the
// list, whereas the lineup shows the bare name.
TEST(CaraCarta, ASquadListCardShowsItsNameWithItsLineupFlag) {
  Harness h;
  const auto d = carta(h, ruiz(), Variante::Mazo);
  EXPECT_TRUE(buscar(d, "Ruiz 0"));
  EXPECT_FALSE(buscar(d, "Ruiz"));
  EXPECT_TRUE(buscar(carta(h, ruiz(), Variante::Alineacion), "Ruiz"));
}

// Each card size has its own three fonts, tried from large to small; only a name too wide for the
// smallest is cut and given an ellipsis. In the squad list the flag counts towards the width, and
// "Fuentesaúco 0" is fitted as a whole.
TEST(CaraCarta, ANameStepsDownItsFontThenIsCutToStayOnItsCard) {
  Harness h;
  CaraCarta k = ruiz();
  struct Caso {
    std::string nombre;
    Variante v;
    int fuente;
    std::string visto;  // what the card shows
  };
  const Caso casos[] = {
      {"Ruiz", Variante::Mano, game::kFont2, "Ruiz"},
      {"Fermín Argueña", Variante::Mano, game::kFont2Menor, "Fermín Argueña"},
      {"Maximiliano Fuentesaúco", Variante::Mano, game::kFont2Minima, "Maximiliano Fue…"},
      {"Ruiz", Variante::Alineacion, game::kFont5, "Ruiz"},
      {"Carrasco", Variante::Alineacion, game::kFont5Menor, "Carrasco"},
      {"Fermín Argueña", Variante::Alineacion, game::kFont5Minima, "Fermín Ar…"},
      {"Fuentesaúco", Variante::Mazo, game::kFont2Menor, "Fuentesaúco 0"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    k.nombre = caso.nombre;
    const auto d = carta(h, k, caso.v);
    const auto nombre = buscar(d, caso.visto);
    ASSERT_TRUE(nombre);
    EXPECT_EQ(nombre->font, caso.fuente);
    // The smaller font doesn't move the name: it stays 15 above the centre in the lineup and 30
    // above it elsewhere.
    EXPECT_EQ(nombre->y, caso.v == Variante::Alineacion ? 285 : 270);
    // The name and its outline lie within the card's background.
    const DrawCall* fondo = nullptr;
    // Matches by prefix, so it finds the background at either size. The pointer refers into `d`,
    // which must stay alive and unchanged until the comparison below.
    for (const auto& c : d)
      if (c.sprite.rfind("Spr_cartasFondo", 0) == 0) fondo = &c;
    ASSERT_NE(fondo, nullptr);
    // From here `carta` means the background's rectangle and hides the helper of that name, so the
    // card has to be drawn before this line.
    const platform::Rect texto = h.extent(*nombre), carta = h.extentOfSprite(*fondo);
    EXPECT_GE(texto.left, carta.left);
    EXPECT_LE(texto.right, carta.right);
  }
}

// Having a price isn't enough: the same card drawn without the flag shows no tag. The weather is
// spelled out in the first call only because the price flag comes after it.
TEST(CaraCarta, ThePriceTagShowsOnlyWhenAsked) {
  Harness h;
  CaraCarta k = ruiz();
  k.precio = 1500;
  const auto con = carta(h, k, Variante::Mazo, 4, true);
  const auto t = buscar(con, "$ 1500");
  ASSERT_TRUE(t);
  EXPECT_FLOAT_EQ(t->x, 400 - 75);
  EXPECT_FLOAT_EQ(t->y, 300 - 100);
  EXPECT_EQ(t->tint, game::kNaranja);
  EXPECT_EQ(t->outline, platform::kBlack);
  EXPECT_EQ(t->outlineWidth, 2);
  EXPECT_EQ(t->font, game::kFont2);
  EXPECT_EQ(t->halign, platform::HAlign::Center);
  EXPECT_FALSE(buscar(carta(h, k, Variante::Mazo), "$ 1500"));
}

// Only position and level are filled in, so the shirt's design 9, both its colours and the form of
// 100 must come without the caller giving them.
TEST(CaraCarta, AnUnfilledCardShowsTheStartShirt) {
  Harness h;
  CaraCarta k;  // as the chest reveals it: no shirt given
  k.pos = 4;
  k.nivel = 8;
  const auto d = carta(h, k, Variante::Cofre);
  const auto base = buscar(d, "Spr_fondoCamiseta");
  const auto capa = buscar(d, "Spr_disenyoCamiseta");
  ASSERT_TRUE(base);
  ASSERT_TRUE(capa);
  EXPECT_EQ(base->tint, Color(29, 180, 64));
  EXPECT_EQ(capa->frame, 9);
  EXPECT_EQ(capa->tint, Color(250, 130, 20));
  EXPECT_TRUE(buscar(d, "100"));  // full form
}

// A complete card is passed in, yet nothing of it may show: one draw of the back and no more. The
// player's empty slot is half transparent, the rival's opaque.
TEST(CaraCarta, EmptyPlaySlotsShowOnlyTheCardBack) {
  struct Caso {
    Variante v;
    float alpha;
  };
  Harness h;
  for (const auto& c :
       {Caso{Variante::HuecoVacioJugador, 0.5f}, Caso{Variante::HuecoVacioRival, 1}}) {
    const auto d = carta(h, ruiz(), c.v);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].sprite, "Spr_cartaReverso");
    EXPECT_FLOAT_EQ(d[0].x, 400);
    EXPECT_FLOAT_EQ(d[0].y, 300);
    EXPECT_FLOAT_EQ(d[0].xscale, 1);
    EXPECT_FLOAT_EQ(d[0].alpha, c.alpha);
  }
}

// Designs 0 and 26 get a second layer; -1 and 27, just beyond them, leave the plain base shirt.
// Base and design share position and scale, so they line up.
TEST(Camiseta, BaseInTheFirstColourThenTheDesignInTheSecond) {
  struct Caso {
    int disenyo;
    bool conCapa;
  };
  const Color rojo{225, 55, 55}, azul{64, 77, 255};
  Harness h;
  for (const auto& c : {Caso{0, true}, Caso{26, true}, Caso{27, false}, Caso{-1, false}}) {
    SCOPED_TRACE(c.disenyo);
    const auto d = dibujo(h, [&](platform::Canvas& cv) {
      game::dibujarCamiseta(cv, 120, 90, 0.35f, c.disenyo, rojo, azul);
    });
    // Must stop the test on a mismatch, because d[0] and d[1] are read below.
    ASSERT_EQ(d.size(), c.conCapa ? 2u : 1u);
    EXPECT_EQ(d[0].sprite, "Spr_fondoCamiseta");
    EXPECT_EQ(d[0].frame, 0);
    EXPECT_EQ(d[0].tint, rojo);
    for (const auto& p : d) {
      EXPECT_FLOAT_EQ(p.x, 120);
      EXPECT_FLOAT_EQ(p.y, 90);
      EXPECT_FLOAT_EQ(p.xscale, 0.35f);
      EXPECT_FLOAT_EQ(p.yscale, 0.35f);
      EXPECT_FLOAT_EQ(p.alpha, 1);
    }
    if (c.conCapa) {
      EXPECT_EQ(d[1].sprite, "Spr_disenyoCamiseta");
      // The design number is used directly as the frame of the design sprite.
      EXPECT_EQ(d[1].frame, c.disenyo);
      EXPECT_EQ(d[1].tint, azul);
    }
  }
}
