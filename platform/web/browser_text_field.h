#pragma once
#include <cstddef>
#include <string>

#include "platform/sdl/sdl_text_dialog.h"

namespace platform {

// The text dialog's line as an HTML text input over the drawn one: on a phone
// only a focused input brings up the on-screen keyboard, so while the dialog
// is open an invisible input lies over its edit line, focused at once and by
// any tap on the line. What is typed there (keys, the phone's keyboard, a
// paste) comes back to the dialog as the whole line; the keys never reach SDL
// as well, so nothing is typed twice. The dialog draws the line as always.
class BrowserTextField : public SdlTextDialog::Field {
 public:
  explicit BrowserTextField(SdlTextDialog& dialog);
  ~BrowserTextField() override;
  BrowserTextField(const BrowserTextField&) = delete;
  BrowserTextField& operator=(const BrowserTextField&) = delete;

  void opened(const std::string& text, bool selected, Rect line) override;
  void changed(const std::string& text, std::size_t caret) override;
  void closed() override;

  // From the page.
  void edited(const char* text, int selectionStart, int selectionEnd);
  void key(TextDialog::Key k) { dialog_.key(k); }

 private:
  SdlTextDialog& dialog_;
};

}  // namespace platform
