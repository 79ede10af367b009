#include <gtest/gtest.h>

#include <vector>

#include "game/shell/dialogo.h"
#include "game/shell/fuentes.h"
#include "platform/sdl/sdl_text_dialog.h"
#include "tests/sdl/sdl_env.h"
#include "tests/support/recording_canvas.h"

namespace {

using platform::DialogEvent;
using platform::PointerEvent;
using Key = platform::TextDialog::Key;

class TextDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sdltest::headless();
    SDL_Init(SDL_INIT_VIDEO);
  }
  void SetUp() override {
    canvas = platform::SdlCanvas::offscreen(sprites);
    canvas->setFonts(game::kFuentes);
    dialog.setStyle(game::estiloDialogo());
    // A first draw lets the dialog measure its text.
    id = dialog.open("Nombre del equipo: ", "Atletico", 24);
    canvas->beginFrame();
    dialog.draw(*canvas);
    canvas->endFrame();
  }
  std::vector<DialogEvent> answers() {
    std::vector<DialogEvent> out;
    dialog.poll(out);
    return out;
  }
  static PointerEvent at(PointerEvent::Kind k, const platform::Rect& r) {
    return PointerEvent{k, (r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  platform::SpriteCatalog sprites{platform::defaultAssetsDir()};
  std::unique_ptr<platform::SdlCanvas> canvas;
  platform::SdlTextDialog dialog;
  int id = 0;
};

TEST_F(TextDialog, TypingReplacesTheSelectedDefaultAndEnterConfirms) {
  EXPECT_TRUE(dialog.isOpen());
  EXPECT_TRUE(answers().empty());
  dialog.textInput("Sevilla");
  dialog.textInput(" ñ");
  dialog.key(Key::Enter);
  EXPECT_FALSE(dialog.isOpen());
  auto a = answers();
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].id, id);
  EXPECT_TRUE(a[0].confirmed);
  EXPECT_EQ(a[0].text, "Sevilla ñ");
  EXPECT_TRUE(answers().empty());
}

TEST_F(TextDialog, BackspaceRemovesWholeCharactersAfterTheCaretMoved) {
  dialog.key(Key::End);  // keeps the default, drops the selection
  dialog.textInput("é");
  dialog.key(Key::Backspace);
  dialog.key(Key::Backspace);
  dialog.key(Key::Enter);
  auto a = answers();
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].text, "Atletic");
}

TEST_F(TextDialog, TakesNoMoreLettersThanItWasOpenedWith) {
  // Typed one at a time and pasted at once: the letter past the limit is refused,
  // whatever its bytes, so the answer is what the player saw.
  dialog.textInput("Puertollano del Marñáü");  // 22 letters
  dialog.textInput("éé");
  dialog.textInput("é");
  dialog.textInput("x");
  dialog.key(Key::Enter);
  auto a = answers();
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].text, "Puertollano del Marñáüéé");
  dialog.open("Nombre del equipo: ", "", 5);
  dialog.textInput("Betis Balompié");
  dialog.textInput("Betis");
  dialog.textInput("!");
  dialog.key(Key::Enter);
  a = answers();
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].text, "Betis");
}

TEST_F(TextDialog, TheButtonsAnswerOnReleaseOverThemselves) {
  // Pressed on OK but released elsewhere: nothing yet.
  EXPECT_TRUE(dialog.pointer(at(PointerEvent::Kind::Down, dialog.okButton())));
  EXPECT_TRUE(dialog.pointer(PointerEvent{PointerEvent::Kind::Up, 10, 10}));
  EXPECT_TRUE(dialog.isOpen());
  dialog.pointer(at(PointerEvent::Kind::Down, dialog.okButton()));
  dialog.pointer(at(PointerEvent::Kind::Up, dialog.okButton()));
  auto a = answers();
  ASSERT_EQ(a.size(), 1u);
  EXPECT_TRUE(a[0].confirmed);
  EXPECT_EQ(a[0].text, "Atletico");

  int second = dialog.open("Nombre del equipo: ", "Otro", 24);
  EXPECT_NE(second, id);
  dialog.pointer(at(PointerEvent::Kind::Down, dialog.cancelButton()));
  dialog.pointer(at(PointerEvent::Kind::Up, dialog.cancelButton()));
  a = answers();
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].id, second);
  EXPECT_FALSE(a[0].confirmed);
  // Closed, the dialog lets the pointer through to the screen.
  EXPECT_FALSE(dialog.pointer(at(PointerEvent::Kind::Down, dialog.okButton())));
}

TEST_F(TextDialog, EscapeCancels) {
  dialog.textInput("Nuevo");
  dialog.key(Key::Escape);
  auto a = answers();
  ASSERT_EQ(a.size(), 1u);
  EXPECT_FALSE(a[0].confirmed);
}

TEST_F(TextDialog, DrawingLeavesTheGamesDrawStateAsItWas) {
  dialog.open("Nombre del equipo: ", "x", 24);
  canvas->setColor(platform::Color{1, 2, 3});
  canvas->setFont(game::kFont5);
  canvas->setHAlign(platform::HAlign::Right);
  canvas->beginFrame();
  dialog.draw(*canvas);
  canvas->endFrame();
  EXPECT_EQ(canvas->color(), (platform::Color{1, 2, 3}));
  EXPECT_EQ(canvas->font(), game::kFont5);
  EXPECT_EQ(canvas->halign(), platform::HAlign::Right);
}

// The dialog wears what it is given: the game's labels, font and art, or
// plain labels on plain panels when nothing dressed it.
TEST_F(TextDialog, ShowsTheLabelsFontAndArtItIsDressedIn) {
  struct Case {
    const char* what;
    bool dressed;
    const char *ok, *cancel;
    int font;
    std::vector<std::string> art;
  };
  const Case cases[] = {
      {"the game's",
       true,
       "Aceptar",
       "Cancelar",
       game::kFont2,
       {"Spr_panel", "Spr_boton", "Spr_botonRojo"}},
      {"undressed", false, "OK", "Cancel", 0, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    testing_support::RecordingCanvas shown(sprites);
    platform::SdlTextDialog d;
    if (k.dressed) d.setStyle(game::estiloDialogo());
    d.open("Nombre del equipo: ", "Atletico", 24);
    shown.beginFrame();
    d.draw(shown);
    shown.endFrame();
    std::vector<std::string> art, labels;
    for (const auto& c : shown.frame()) {
      if (c.kind == testing_support::DrawCall::Kind::Sprite) art.push_back(c.sprite);
      if (c.kind == testing_support::DrawCall::Kind::OutlinedText) {
        labels.push_back(c.text);
        // Font 0 is no font of the table: a canvas draws it in its first one.
        EXPECT_EQ(c.font, k.font) << c.text;
      }
    }
    EXPECT_EQ(art, k.art);
    EXPECT_EQ(labels, (std::vector<std::string>{"Nombre del equipo: ", k.ok, k.cancel}));
  }
}

}  // namespace

// A line editor of the host's (a browser's text input) edits the line instead
// of the keys; it hears what the dialog keeps.
struct HeardField : platform::SdlTextDialog::Field {
  std::vector<std::string> heard;
  void opened(const std::string& text, bool selected, platform::Rect) override {
    heard.push_back("open " + text + (selected ? " selected" : ""));
  }
  void changed(const std::string& text, std::size_t caret) override {
    heard.push_back(text + "@" + std::to_string(caret));
  }
  void closed() override { heard.push_back("closed"); }
};

TEST_F(TextDialog, AFieldOfTheHostsEditsTheLineAndIsGivenBackWhatDoesNotFit) {
  HeardField field;
  dialog.attach(&field);
  dialog.open("Nombre del equipo: ", "Atletico", 5);
  dialog.edited("Betis", 5, 5);
  dialog.edited("Betis Balompié", 14, 14);  // past the limit: the field is told the line stays
  dialog.edited("Bétis", 0, 6);             // all of it selected: typing replaces it
  dialog.textInput("Real");
  dialog.key(Key::Enter);
  auto a = answers();
  ASSERT_EQ(a.size(), 2u);  // the first open, answered by the second
  EXPECT_EQ(a[1].text, "Real");
  EXPECT_EQ(field.heard, (std::vector<std::string>{"closed", "open Atletico selected", "Betis@5",
                                                   "Real@4", "closed"}));
  dialog.attach(nullptr);
}
