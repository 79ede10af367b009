#pragma once
#include <string>
#include <vector>

#include "platform/text_dialog.h"
#include "platform/types.h"

namespace platform {

// The one-line text input as a modal panel drawn over the screen: the prompt,
// an edit line with a caret (the default text arrives selected, so typing
// replaces it), and "Aceptar"/"Cancelar" buttons for mouse and touch. Enter and
// Escape answer too. While open it asks SDL for text input, which brings up a
// phone's on-screen keyboard.
class SdlTextDialog : public TextDialog {
 public:
  ~SdlTextDialog() override;
  int open(const std::string& prompt, const std::string& defaultText,
           std::size_t maxLetters) override;
  void poll(std::vector<DialogEvent>& out) override;
  bool isOpen() const override { return open_; }
  bool pointer(const PointerEvent& e) override;
  void textInput(const std::string& text) override;
  void key(Key k) override;
  void draw(Canvas& c) override;

  // The panel's parts on the logical screen, for drawing and hit tests.
  static Rect okButton();
  static Rect cancelButton();
  static Rect editLine();

  const std::string& text() const { return text_; }
  std::size_t caret() const { return caret_; }
  bool selected() const { return selected_; }

 private:
  void close(bool confirmed);
  std::size_t caretFromX(float x) const;
  bool fits(const std::string& candidate) const;

  bool open_ = false;
  int id_ = 0;
  int next_ = 1;
  std::string prompt_, text_;
  std::size_t maxLetters_ = 0;
  std::size_t caret_ = 0;  // byte offset, always on a character boundary
  bool selected_ = false;
  enum class Button { None, Ok, Cancel } pressed_ = Button::None;
  std::vector<DialogEvent> answers_;
  long blink_ = 0;
  Canvas* lastCanvas_ = nullptr;  // measures text for the caret and the width limit
};

}  // namespace platform
