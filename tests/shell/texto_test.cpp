/*
 * Calls textoColor once per outline width on a canvas whose colour, font and alignments were set
 * beforehand, then checks the recorded draw call and the state left behind. The colour returns to
 * its earlier value, the font stays at the one passed in, and the alignments come from the canvas.
 */
#include "game/shell/texto.h"

#include <gtest/gtest.h>

#include "game/shell/fuentes.h"
#include "tests/support/harness.h"

using testing_support::DrawCall;
using testing_support::Harness;

TEST(TextoColor, RestoresTheColourKeepsTheFontAndUsesTheCallersAlignment) {
  struct Caso {
    int ancho, anchoDibujado;
  };
  const platform::Color antes{10, 20, 30}, relleno{250, 230, 20}, contorno{0, 0, 0};
  // A width of -2 must be drawn as 0, while 0, 1 and 3 pass through unchanged.
  for (const auto& c : {Caso{0, 0}, Caso{1, 1}, Caso{3, 3}, Caso{-2, 0}}) {
    SCOPED_TRACE(c.ancho);
    Harness h;
    platform::Canvas& cv = h.canvas;
    cv.beginFrame();
    cv.setColor(antes);
    cv.setFont(game::kFont4);
    cv.setHAlign(platform::HAlign::Right);
    cv.setVAlign(platform::VAlign::Bottom);
    game::textoColor(cv, 40, 50, c.ancho, "Hola", relleno, contorno, game::kFont5);
    cv.endFrame();

    EXPECT_EQ(cv.color(), antes);
    EXPECT_EQ(cv.font(), game::kFont5);
    ASSERT_EQ(h.canvas.frame().size(), 1u);
    const DrawCall& t = h.canvas.frame()[0];
    EXPECT_EQ(t.kind, DrawCall::Kind::OutlinedText);
    EXPECT_EQ(t.text, "Hola");
    EXPECT_FLOAT_EQ(t.x, 40);
    EXPECT_FLOAT_EQ(t.y, 50);
    EXPECT_EQ(t.outlineWidth, c.anchoDibujado);
    EXPECT_EQ(t.tint, relleno);
    EXPECT_EQ(t.outline, contorno);
    EXPECT_EQ(t.font, game::kFont5);
    EXPECT_EQ(t.halign, platform::HAlign::Right);
    EXPECT_EQ(t.valign, platform::VAlign::Bottom);
  }
}
