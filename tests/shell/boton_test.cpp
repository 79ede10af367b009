/*
 * Drives push buttons through simulated pointer input and checks what comes of it: the action
 * count, the sounds played and the frame drawn. A small test button is placed in the menu room,
 * the audio record is cleared, and then presses, moves and releases are sent. The pressed look
 * doubles as the armed state: a release acts only while it shows, and a move away drops it. The
 * last test clicks the real exit buttons and checks where they lead.
 */
#include "game/shell/boton.h"

#include <gtest/gtest.h>

#include "game/shell/botones_salida.h"
#include "tests/support/harness.h"

using testing_support::Harness;

namespace {

// A push button with a switchable condition that counts its actions. It uses
// an image no menu object uses, so its look can be read from the frame.
struct BotonPrueba : game::BotonPush {
  // The sprite name is what look() searches for and the sound name is what the tests count, so a
  // change here must be made there too.
  explicit BotonPrueba(game::Juego& j) : BotonPush(j, "Spr_boton", "sonidoBien") {}
  bool condicion() const override { return cumple; }
  void accion() override { ++acciones; }
  bool cumple = true;
  int acciones = 0;
};

constexpr float kX = 512, kY = 700;  // free of the menu's own buttons

// Reads the button's state from the drawn frame: 0 is normal, 1 pressed. The y test allows up to
// two pixels below kY, and -1 means no such sprite was drawn, which matches neither look.
int look(const Harness& h) {
  for (const auto& s : h.sprites("Spr_boton"))
    if (s.x == kX && s.y >= kY && s.y <= kY + 2)
      return s.frame;  // the test's button, not the menu's
  return -1;
}

// The room is started first, since the button is created inside it. One frame runs so that look()
// has something to read, and clearing the audio last keeps sounds from the setup out of the tests'
// counts.
template <class B = BotonPrueba>
B* ponerBoton(Harness& h) {
  h.start(game::r_menu);
  auto* b = h.juego.crear<B>(kX, kY);
  h.frames(1);
  h.audio.clear();
  return b;
}

}  // namespace

TEST(BotonPush, PressShowsThePressedLookAndDoesNothingElse) {
  Harness h;
  auto* b = ponerBoton(h);
  EXPECT_EQ(look(h), 0);
  h.press(kX, kY);
  EXPECT_EQ(look(h), 1);
  EXPECT_EQ(b->acciones, 0);
  // The sound belongs to the completed click, so a press alone must stay silent.
  EXPECT_TRUE(h.audio.events().empty());
}

TEST(BotonPush, PressAndReleaseOverItActsOnceWithItsSoundOnce) {
  Harness h;
  auto* b = ponerBoton(h);
  h.press(kX, kY);
  // Released a little away from the press point, since the two need not coincide.
  h.release(kX + 10, kY - 5);
  EXPECT_EQ(b->acciones, 1);
  EXPECT_EQ(h.audio.timesPlayed("sonidoBien"), 1);
  EXPECT_EQ(look(h), 0);
  h.release(kX, kY);  // a second release finds the normal look
  EXPECT_EQ(b->acciones, 1);
  EXPECT_EQ(h.audio.timesPlayed("sonidoBien"), 1);
}

// The look is already gone after the move, before the release, so the release finds nothing armed.
TEST(BotonPush, DraggingOffDropsTheLookAndTheReleaseElsewhereDoesNothing) {
  Harness h;
  auto* b = ponerBoton(h);
  h.press(kX, kY);
  h.move(kX, 300);
  EXPECT_EQ(look(h), 0);
  h.release(kX, 300);
  EXPECT_EQ(b->acciones, 0);
  EXPECT_TRUE(h.audio.events().empty());
}

// Only a press on the button arms it; arriving with the pointer already down leaves the normal
// look, and the release is ignored.
TEST(BotonPush, APressThatBeganOutsideDoesNotCountOverTheButton) {
  Harness h;
  auto* b = ponerBoton(h);
  h.press(kX, 300);
  h.move(kX, kY);
  h.release(kX, kY);
  EXPECT_EQ(b->acciones, 0);
  EXPECT_EQ(look(h), 0);
  EXPECT_TRUE(h.audio.events().empty());
}

// A release with the condition false doesn't use up the press: the button stays armed, and a later
// release acts once the condition holds.
TEST(BotonPush, AFailedConditionKeepsThePressedLookUntilALaterReleaseCounts) {
  Harness h;
  auto* b = ponerBoton(h);
  b->cumple = false;
  h.press(kX, kY);
  h.release(kX, kY);
  EXPECT_EQ(b->acciones, 0);
  EXPECT_EQ(look(h), 1);
  EXPECT_TRUE(h.audio.events().empty());

  b->cumple = true;
  h.release(kX, kY);  // no new press
  EXPECT_EQ(b->acciones, 1);
  EXPECT_EQ(h.audio.timesPlayed("sonidoBien"), 1);
  EXPECT_EQ(look(h), 0);
}

TEST(BotonPush, AFailedConditionLosesThePressedLookWhenThePointerLeaves) {
  Harness h;
  auto* b = ponerBoton(h);
  b->cumple = false;
  h.press(kX, kY);
  h.release(kX, kY);
  h.move(kX, 300);
  EXPECT_EQ(look(h), 0);
  // The condition now holds, so only the lost pressed look can stop this release.
  b->cumple = true;
  h.release(kX, kY);
  EXPECT_EQ(b->acciones, 0);
}

// The margin is inclusive on all four sides: with the right edge at x = R, a release at R + 32
// acts and one at R + 33 doesn't.
TEST(BotonPush, TheReleaseCountsWithinTheBoxGrownBy32PixelsAndNotBeyond) {
  struct Caso {
    const char* donde;
    int lado;  // -1 left/top edge, +1 right/bottom edge
    bool horizontal;
    float fuera;  // distance beyond the edge
    bool cuenta;
  };
  const Caso casos[] = {
      {"left, 31 out", -1, true, 31, true},    {"left, 32 out", -1, true, 32, true},
      {"left, 33 out", -1, true, 33, false},   {"right, 31 out", 1, true, 31, true},
      {"right, 32 out", 1, true, 32, true},    {"right, 33 out", 1, true, 33, false},
      {"top, 31 out", -1, false, 31, true},    {"top, 32 out", -1, false, 32, true},
      {"top, 33 out", -1, false, 33, false},   {"bottom, 31 out", 1, false, 31, true},
      {"bottom, 32 out", 1, false, 32, true},  {"bottom, 33 out", 1, false, 33, false},
      {"right edge itself", 1, true, 0, true}, {"far away", 1, false, 200, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.donde);
    Harness h;
    auto* b = ponerBoton<BotonPrueba>(h);
    const platform::Rect box = b->bbox();
    // An empty box would put opposite edges in the same place and make the distances meaningless.
    ASSERT_GT(box.right, box.left);  // the art is there
    // Only one coordinate leaves the centre in a row, so a single edge decides the result.
    float px = kX, py = kY;
    if (c.horizontal)
      px = c.lado < 0 ? box.left - c.fuera : box.right + c.fuera;
    else
      py = c.lado < 0 ? box.top - c.fuera : box.bottom + c.fuera;
    h.press(kX, kY);
    h.release(px, py);
    EXPECT_EQ(b->acciones, c.cuenta ? 1 : 0);
    EXPECT_EQ(h.audio.timesPlayed("sonidoBien"), c.cuenta ? 1 : 0);
    EXPECT_EQ(look(h), 0);  // counted or not, the release drops the look
  }
}

TEST(BotonesDeSalida, LeadOutWithoutASound) {
  // `crear` places the button under test and `llego` decides whether the click led where it
  // should, given the room entry count taken before it.
  struct Caso {
    const char* nombre;
    std::function<game::BotonPush*(game::Juego&)> crear;
    std::function<bool(const Harness&, long entradasAntes)> llego;
  };
  // botonSalir leads to the menu, where the test already is, so the room alone proves nothing; the
  // entry count must also have risen by one.
  const Caso casos[] = {
      {"botonSalir", [](game::Juego& j) { return j.crear<game::botonSalir>(kX, kY); },
       [](const Harness& h, long antes) {
         return h.room() == game::r_menu && h.entries() == antes + 1;
       }},
      {"botonSalirClasif", [](game::Juego& j) { return j.crear<game::botonSalirClasif>(kX, kY); },
       [](const Harness& h, long) { return h.room() == game::r_clasificacion; }},
      {"botonQuitarJuego", [](game::Juego& j) { return j.crear<game::botonQuitarJuego>(kX, kY); },
       [](const Harness& h, long) { return h.engine.ended(); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // A new harness per row, because the click changes the room or ends the engine.
    Harness h;
    h.start(game::r_menu);
    c.crear(h.juego);
    h.frames(1);
    const long antes = h.entries();
    h.audio.clear();
    h.click(kX, kY);
    EXPECT_TRUE(c.llego(h, antes));
    for (const auto& e : h.audio.events())  // only the menu's own music on re-entry
      EXPECT_TRUE(e.name.empty() || e.name == "musica1") << e.name;
  }
}
