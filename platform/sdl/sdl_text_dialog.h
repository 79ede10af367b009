#pragma once
#include <string>
#include <vector>

#include "platform/text_dialog.h"
#include "platform/types.h"

namespace platform {

// The one-line text input as a modal panel drawn over the screen: the prompt,
// an edit line with a caret (the default text arrives selected, so typing
// replaces it), and confirm and cancel buttons for mouse and touch. Enter and
// Escape answer too. While open it asks SDL for text input, which brings up a
// phone's on-screen keyboard.
class SdlTextDialog : public TextDialog {
 public:
  ~SdlTextDialog() override;
  int open(const std::string& prompt, const std::string& defaultText,
           std::size_t maxLetters) override;
  void poll(std::vector<DialogEvent>& out) override;
  void setStyle(const DialogStyle& style) override { style_ = style; }
  bool isOpen() const override { return open_; }
  bool pointer(const PointerEvent& e) override;
  void textInput(const std::string& text) override;
  void key(Key k) override;
  void draw(Canvas& c) override;

  // The panel's parts on the logical screen, for drawing and hit tests.
  static Rect okButton();
  static Rect cancelButton();
  static Rect editLine();

  // A line editor of the host's own that stands in for the keyboard (in a
  // browser, an HTML text input: only that brings up a phone's on-screen
  // keyboard). It hears when the dialog opens, when the line changes here and
  // when it closes; what is typed in it comes back through edited().
  class Field {
   public:
    virtual ~Field() = default;
    virtual void opened(const std::string& text, bool selected, Rect line) = 0;
    virtual void changed(const std::string& text, std::size_t caret) = 0;
    virtual void closed() = 0;
  };
  void attach(Field* field) { field_ = field; }
  // The whole line as the field has it, with its selection (byte offsets).
  // A line that would not fit is refused, and the field gets the kept one back.
  void edited(const std::string& text, std::size_t selectionStart, std::size_t selectionEnd);

  const std::string& text() const { return text_; }
  std::size_t caret() const { return caret_; }
  bool selected() const { return selected_; }

 private:
  void close(bool confirmed);
  std::size_t caretFromX(float x) const;
  bool fits(const std::string& candidate) const;
  void tellField() const;

  DialogStyle style_;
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
  Field* field_ = nullptr;
};

}  // namespace platform
