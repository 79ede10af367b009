/*
 * Drives the shirt editor and the upload that follows it through the harness, with a scripted
 * server, dialog and save file, and checks what is drawn, stored and sent. A reply of name, design
 * and two colours, split by "|", fills the editor, and presses then change those values. Leaving
 * after the load writes them to the CAMISETA section of the save and opens r_guardarCamiseta,
 * which sends what that section holds. The editor ignores its controls until the reply is in, so
 * most tests go through editar() first and the loading tests script a silent server instead.
 */
#include <gtest/gtest.h>

#include <optional>

#include <string>
#include <vector>

#include "game/shell/fuentes.h"
#include "game/shell/paleta.h"
#include "game/squad/boton_nombre.h"
#include "game/squad/boton_salir_camiseta.h"
#include "game/squad/camiseta_editar.h"
#include "game/squad/descargar_camiseta.h"
#include "tests/support/harness.h"

using testing_support::DrawCall;
using testing_support::Harness;

namespace {

// Opens the editor and lets the club's values arrive.
void editar(Harness& h, const std::string& respuesta) {
  h.server.on("descargarCamiseta", respuesta);
  // With no reply the upload room stays open, so a test can still check r_guardarCamiseta and its
  // request after leaving. A reply would move the game on to the menu.
  h.server.silence("guardarCamiseta");
  h.start(game::r_camisetas);
  // The scripted reply has no delay and is due at the next poll, so two frames are enough for it
  // to arrive and for the loader to go.
  h.frames(2);
  // A fatal assertion inside a helper ends the helper, not the test that called it; the test runs
  // on with the failure recorded.
  ASSERT_EQ(h.find<game::descargarCamiseta>(), nullptr) << "still loading";
}

// A full click, where the other controls of the editor are driven by a press alone. The button has
// to exist already, because the found pointer is dereferenced.
void salir(Harness& h) { h.clickOn(*h.find<game::botonSalirCamiseta>()); }

// Returns the one draw of a sprite and records a failure for none or several. It uses EXPECT
// because ASSERT needs a function returning void; the blank DrawCall for an empty list lets the
// caller go on without reading past the end.
DrawCall unico(const Harness& h, const char* sprite) {
  const auto v = h.sprites(sprite);
  EXPECT_EQ(v.size(), 1u) << sprite;
  return v.empty() ? DrawCall{} : v[0];
}

}  // namespace

// The silent endpoint holds the editor in its loading state for the whole test, so both the look
// of that state and the deafness of its controls can be checked.
TEST(EditorCamiseta, WhileLoadingTheScreenIsVeiledAndTheControlsWait) {
  Harness h;
  h.server.silence("descargarCamiseta");
  h.start(game::r_camisetas);
  h.frames(1);
  const auto veil = h.sprites("Spr_bloqueNegro");
  ASSERT_EQ(veil.size(), 1u);
  EXPECT_FLOAT_EQ(veil[0].alpha, 0.8f);
  EXPECT_FALSE(h.sprites("Spr_wait").empty());
  // The veil lies over the editor: drawn after the shirt.
  const auto& d = h.drawn();
  // The position in the draw list is the drawing order, so the higher index lies on top. Each
  // variable ends up with the last draw of its sprite.
  int iVelo = -1, iCamiseta = -1;
  for (int i = 0; i < static_cast<int>(d.size()); ++i) {
    if (d[i].sprite == "Spr_bloqueNegro") iVelo = i;
    if (d[i].sprite == "Spr_disenyoCamiseta") iCamiseta = i;
  }
  EXPECT_GT(iVelo, iCamiseta);
  // Until a reply comes the editor shows its own starting values: design 6, colours 3 and 9, and
  // the name "Invitado".
  EXPECT_EQ(h.sprites("Spr_disenyoCamiseta")[0].frame, 6);
  EXPECT_EQ(h.sprites("Spr_fondoCamiseta")[0].tint, game::devuelveColorIndice(3));
  EXPECT_EQ(h.sprites("Spr_disenyoCamiseta")[0].tint, game::devuelveColorIndice(9));
  EXPECT_TRUE(h.shows("Invitado"));

  // One press on each kind of control must change nothing. Had the first got through, the design
  // would have stepped from 6 to 7; the last would have opened a dialog.
  h.pressOn(*h.find<game::camisetaEditar>());
  h.pressOn(*h.find<game::pintura1camiseta>());
  h.pressOn(*h.find<game::botonNombre>());
  h.frames(1);
  EXPECT_EQ(h.sprites("Spr_disenyoCamiseta")[0].frame, 6);
  EXPECT_EQ(h.find<game::pintura1camiseta>()->pintura, 0);
  EXPECT_TRUE(h.dialog.opened().empty());
}

// At this point the editor holds starting values, not the club's. Storing or sending them would
// replace the real shirt, so leaving goes straight to the menu and skips r_guardarCamiseta.
TEST(EditorCamiseta, LeavingWhileLoadingReturnsToTheMenuAndStoresNothing) {
  Harness h;
  h.server.silence("descargarCamiseta");
  h.start(game::r_camisetas);
  h.frames(5);
  salir(h);
  EXPECT_EQ(h.room(), game::r_menu);
  EXPECT_TRUE(h.save().keys("CAMISETA").empty());
  EXPECT_TRUE(h.server.requestsTo("guardarCamiseta").empty());
}

TEST(EditorCamiseta, TheReplyFillsTheEditorAndTheLoaderGoes) {
  Harness h;
  h.ini().open("set.vkz");
  h.ini().writeString("CONFIG", "idJugador", "4455667788");
  h.ini().close();
  // The fields are name, design, first colour and second colour. Here 12 becomes the frame of the
  // design, 2 tints the shirt base and 5 tints the design drawn over it.
  editar(h, "Club Uno|12|2|5|");
  EXPECT_EQ(h.server.last("descargarCamiseta")->keys(),
            (std::vector<std::string>{"valid", "idJugador"}));
  EXPECT_EQ(h.server.last("descargarCamiseta")->value("idJugador"), "4455667788");
  EXPECT_TRUE(h.sprites("Spr_bloqueNegro").empty());
  EXPECT_TRUE(h.sprites("Spr_wait").empty());
  const auto& preview = *h.find<game::camisetaEditar>();
  const DrawCall base = unico(h, "Spr_fondoCamiseta");
  const DrawCall disenyo = unico(h, "Spr_disenyoCamiseta");
  EXPECT_EQ(disenyo.frame, 12);
  EXPECT_EQ(base.tint, game::devuelveColorIndice(2));
  EXPECT_EQ(disenyo.tint, game::devuelveColorIndice(5));
  for (const DrawCall& c : {base, disenyo}) {
    EXPECT_EQ(c.x, preview.x);
    EXPECT_EQ(c.xscale, 1);
    EXPECT_EQ(c.yscale, 1);
  }
  // The paint controls are drawn in colour order, so the first entry follows the base and the
  // second the design.
  const auto pinturas = h.sprites("Spr_pintura");
  ASSERT_EQ(pinturas.size(), 2u);
  EXPECT_EQ(pinturas[0].tint, game::devuelveColorIndice(2));
  EXPECT_EQ(pinturas[1].tint, game::devuelveColorIndice(5));
  const DrawCall* nombre = h.text("Club Uno");
  ASSERT_NE(nombre, nullptr);
  EXPECT_EQ(nombre->tint, platform::kWhite);
  EXPECT_EQ(nombre->outline, platform::kBlack);
  EXPECT_EQ(nombre->outlineWidth, 2);
  EXPECT_EQ(nombre->font, game::kFont2);
  EXPECT_EQ(nombre->x, h.find<game::botonNombre>()->x);
}

// Designs run from 0 to 26 and colours from 0 to 24. In the first case 26 and 24 step past their
// ends to 0 while 3 becomes 4; in the second, 23 reaches 24, the last colour, without wrapping. A
// value outside the range, even one too big for an int, goes to 0 on its first press rather than
// to its neighbour.
TEST(EditorCamiseta, APressStepsTheDesignOrTheColourAndWrapsWithoutASound) {
  struct Caso {
    const char* respuesta;
    int disenyo, color1, color2;  // after one press on each control
  } casos[] = {
      {"A|26|24|3|", 0, 0, 4},
      {"A|5|0|23|", 6, 1, 24},
      {"A|30|40|-5|", 0, 0, 0},  // out of range from the server: one press lands on the first
      {"A|2147483647|2147483647|-2147483648|", 0, 0, 0},  // at the ends of int, without overflow
      {"A|99999999999|-99999999999|25|", 0, 0, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.respuesta);
    Harness h;
    editar(h, c.respuesta);
    h.pressOn(*h.find<game::camisetaEditar>());
    h.pressOn(*h.find<game::pintura1camiseta>());
    h.pressOn(*h.find<game::pintura2camiseta>());
    EXPECT_EQ(unico(h, "Spr_disenyoCamiseta").frame, c.disenyo);
    EXPECT_EQ(unico(h, "Spr_fondoCamiseta").tint, game::devuelveColorIndice(c.color1));
    EXPECT_EQ(unico(h, "Spr_disenyoCamiseta").tint, game::devuelveColorIndice(c.color2));
    const auto pinturas = h.sprites("Spr_pintura");
    ASSERT_EQ(pinturas.size(), 2u);
    EXPECT_EQ(pinturas[0].tint, game::devuelveColorIndice(c.color1));
    EXPECT_EQ(pinturas[1].tint, game::devuelveColorIndice(c.color2));
    EXPECT_TRUE(h.audio.events().empty());

    // The stored numbers must match what was on screen, so the wrapped index is what gets saved,
    // not the raw value from the reply.
    salir(h);
    const auto s = h.save();
    EXPECT_EQ(s.number("CAMISETA", "d1"), c.disenyo);
    EXPECT_EQ(s.number("CAMISETA", "c1"), c.color1);
    EXPECT_EQ(s.number("CAMISETA", "c2"), c.color2);
  }
}

// Letters, digits and single inner spaces survive; punctuation goes, including "|", which
// separates the fields of a reply. The limit counts letters: "Deportivo Puertollano de" is exactly
// 24, while the cut of "Deportivo Puertollanoss Mar" falls just after a space, which is dropped
// and leaves 23.
TEST(EditorCamiseta, AConfirmedAnswerRenamesTheClubKeepingLettersOfAnyAlphabet) {
  struct Caso {
    bool confirmado;
    const char* texto;
    const char* nombre;
  } casos[] = {
      {true, "Atlético Peñarroya", "Atlético Peñarroya"},
      {true, "  Los   Tigres 2 ", "Los Tigres 2"},
      {true, "¡Olé, F.C.!", "Olé FC"},
      {true, "Real|Norte", "RealNorte"},
      {true, "Ünïon Ωμέγα Москва", "Ünïon Ωμέγα Москва"},
      // Invisible and control characters go: a bidirectional override, a zero-width
      // space, a byte order mark, a tab, a line feed.
      {true, "Real\u202Eoreiv\u200B\uFEFF\tSur\n", "RealoreivSur"},
      // A letter typed with a separate accent is kept as one letter.
      {true, "Atle\u0301tico", "Atlético"},
      // No more letters than the server stores; a space is never left at the end.
      {true, "Deportivo Puertollano del Mar", "Deportivo Puertollano de"},
      {true, "Deportivo Puertollanoss Mar", "Deportivo Puertollanoss"},
      // Nothing left, cancelled or empty: the old name stays.
      {true, "!?.,; -", "Club del Sur"},
      {false, "Otro Nombre", "Club del Sur"},
      {true, "", "Club del Sur"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    Harness h;
    editar(h, "Club del Sur|1|2|3|");
    h.pressOn(*h.find<game::botonNombre>());
    ASSERT_EQ(h.dialog.opened().size(), 1u);
    EXPECT_EQ(h.dialog.opened()[0].prompt, "Nombre del equipo: ");
    EXPECT_EQ(h.dialog.opened()[0].defaultText, "Club del Sur");
    EXPECT_EQ(h.dialog.opened()[0].maxLetters, 24u);  // what the server stores
    EXPECT_TRUE(h.shows("Club del Sur"));             // while the dialog is open
    // The fake dialog hands the text over as given and does not apply maxLetters, so the cut and
    // the cleaning seen below are the game's own work.
    h.dialog.answerLast(c.confirmado, c.texto);
    // The answer waits in the dialog's queue until it is polled, hence the frame before looking at
    // the label.
    h.frames(1);
    EXPECT_TRUE(h.shows(c.nombre));
    salir(h);
    ASSERT_EQ(h.room(), game::r_guardarCamiseta);
    // The same name has to come out in three places: the label, the save and the decoded upload
    // query.
    EXPECT_EQ(h.save().text("CAMISETA", "nombre"), c.nombre);
    EXPECT_EQ(h.server.last("guardarCamiseta")->value("nombre"), c.nombre);
  }
}

// The fake dialog never reports itself open, so a second press opens a second request with a new
// id. The game must match an answer by id: the one for the first request is dropped and the one
// for the latest is taken.
TEST(EditorCamiseta, AnAnswerToAnEarlierRequestIsIgnored) {
  Harness h;
  editar(h, "Club|1|2|3|");
  h.pressOn(*h.find<game::botonNombre>());
  h.pressOn(*h.find<game::botonNombre>());
  ASSERT_EQ(h.dialog.opened().size(), 2u);
  h.dialog.answer(h.dialog.opened()[0].id, true, "Viejo");
  h.frames(1);
  EXPECT_TRUE(h.shows("Club"));
  EXPECT_FALSE(h.shows("Viejo"));
  h.dialog.answerLast(true, "Nuevo");
  h.frames(1);
  EXPECT_TRUE(h.shows("Nuevo"));
}

TEST(EditorCamiseta, AnUntouchedLoadedShirtIsStoredAndSentExactlyAndTheTraceHidesTheAccessValue) {
  Harness h;
  h.ini().open("set.vkz");
  h.ini().writeString("CONFIG", "idJugador", "90817263544536");
  // The same key names under CONFIG act as a check that the editor writes to its own section; the
  // 8s must still be there at the end.
  for (const char* k : {"d1", "c1", "c2"}) h.ini().writeReal("CONFIG", k, 8);
  h.ini().close();
  editar(h, "Los Tigres del Norte|14|21|0|");
  salir(h);
  ASSERT_EQ(h.room(), game::r_guardarCamiseta);
  const auto s = h.save();
  EXPECT_EQ(s.keys("CAMISETA"), (std::vector<std::string>{"d1", "c1", "c2", "nombre"}));
  EXPECT_EQ(s.text("CAMISETA", "nombre"), "Los Tigres del Norte");
  for (const char* k : {"d1", "c1", "c2"}) EXPECT_EQ(s.number("CONFIG", k), 8) << k;  // untouched

  const auto* q = h.server.last("guardarCamiseta");
  ASSERT_NE(q, nullptr);
  const std::vector<std::pair<std::string, std::string>> esperada = {
      {"valid", "abcde"}, {"idJugador", "90817263544536"},   {"d1", "14"}, {"c1", "21"},
      {"c2", "0"},        {"nombre", "Los Tigres del Norte"}};
  // The query is compared as an ordered list, so the order of the parameters counts as well as
  // their values.
  EXPECT_EQ(q->query, esperada);
  const std::string traza =
      "https://cartas.test/resources/prueba/kalto/guardarCamiseta.php?idJugador=90817263544536"
      "&d1=14&c1=21&c2=0&nombre=Los%20Tigres%20del%20Norte";
  // has() compares whole lines, so this also proves that the logged address carries no access
  // parameter; the loop after it looks for the value inside every other line.
  EXPECT_TRUE(h.log.has(traza));
  for (const auto& l : h.log.lines) EXPECT_EQ(l.find("abcde"), std::string::npos) << l;
}

TEST(EditorCamiseta, AnUntouchedShirtOutsideTheRangesGoesUpAsIndicesTheServerCanTake) {
  // The second reply sits one step outside each limit: 27 after the last design, 25 after the last
  // colour and -1 before the first.
  for (const char* respuesta : {"A|30|40|-5|", "A|27|25|-1|", "A|2147483647|99|-2147483648|"}) {
    SCOPED_TRACE(respuesta);
    Harness h;
    editar(h, respuesta);
    salir(h);
    ASSERT_EQ(h.room(), game::r_guardarCamiseta);
    const auto* q = h.server.last("guardarCamiseta");
    ASSERT_NE(q, nullptr);
    // 0 is what a press would make of each: the first design, and white,
    // which is how an unknown colour already shows.
    EXPECT_EQ(q->value("d1"), "0");
    EXPECT_EQ(q->value("c1"), "0");
    EXPECT_EQ(q->value("c2"), "0");
  }
}

// The upload room is started directly, without the editor. With nothing saved it sends its own
// defaults, which differ from the editor's starting values. A stored empty name is sent empty: the
// default stands in for a missing key, not for an empty one.
TEST(GuardarCamiseta, SendsTheStoredValuesOrTheirDefaultsAndOpensTheMenuOnAnyReply) {
  struct Caso {
    bool guardado;
    std::vector<std::pair<std::string, std::string>> consulta;
  } casos[] = {
      {false,
       {{"valid", "abcde"},
        {"idJugador", "123456"},
        {"d1", "0"},
        {"c1", "0"},
        {"c2", "0"},
        {"nombre", "Invitado"}}},
      {true,
       {{"valid", "abcde"},
        {"idJugador", "77"},
        {"d1", "26"},
        {"c1", "24"},
        {"c2", "1"},
        {"nombre", ""}}},
  };
  for (const auto& c : casos) {
    Harness h;
    if (c.guardado) {
      h.ini().open("set.vkz");
      h.ini().writeString("CONFIG", "idJugador", "77");
      h.ini().writeReal("CAMISETA", "d1", 26);
      h.ini().writeReal("CAMISETA", "c1", 24);
      h.ini().writeReal("CAMISETA", "c2", 1);
      h.ini().writeString("CAMISETA", "nombre", "");
      h.ini().close();
    }
    h.server.on("guardarCamiseta", "cualquier cosa");
    h.start(game::r_guardarCamiseta);
    // Checked before any further frames are run, so the request must have gone out by the time
    // start() returns.
    EXPECT_EQ(h.server.last("guardarCamiseta")->query, c.consulta);
    h.frames(2);
    EXPECT_EQ(h.room(), game::r_menu);
  }
}

TEST(GuardarCamiseta, WithoutAReplyTheUploadIsSentAgainAfterTheTimeLimit) {
  Harness h;
  h.server.silence("guardarCamiseta");
  h.start(game::r_guardarCamiseta);
  // Long enough for one repeat and too short for a second, so exactly two requests are expected,
  // with the same query.
  h.frames(1001);
  const auto pedidas = h.server.requestsTo("guardarCamiseta");
  ASSERT_EQ(pedidas.size(), 2u);
  EXPECT_EQ(pedidas[0].query, pedidas[1].query);
  EXPECT_EQ(h.room(), game::r_guardarCamiseta);
}

// "Deportivo Puertollano del Mar" has 29 letters, over the dialog's 24, so a name from the server
// must be shown uncut and made to fit by its size alone.
TEST(EditorCamiseta, TheLongestNamesStayOnTheLabel) {
  // As long as the dialog lets a player type, in the widest letters, and a name
  // as long as the server's own clubs have.
  for (const std::string nombre :
       {std::string(24, 'W'), std::string("Deportivo Puertollano del Mar"),
        std::string("ÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑ")}) {
    SCOPED_TRACE(nombre);
    Harness h;
    editar(h, nombre + "|1|2|3|");
    const DrawCall etiqueta = unico(h, "Spr_botonNombre");
    std::optional<DrawCall> t;
    // The name is found by the label's position, not by its text, so a shortened name would still
    // be found here and then fail the comparison at the end.
    for (const auto& d : h.texts())
      if (d.x == etiqueta.x && d.y == etiqueta.y) t = d;
    ASSERT_TRUE(t.has_value());
    // The dark inner panel of the label art: 11 px in at the left, and the
    // pencil mark from 46 px before the right end.
    const platform::Rect caja = h.extentOfSprite(etiqueta), texto = h.extent(*t);
    EXPECT_GE(texto.left, caja.left + 11) << t->text;
    EXPECT_LE(texto.right, caja.right - 46) << t->text;
    EXPECT_EQ(t->text, nombre);  // every letter, in a narrower size where needed
  }
}
