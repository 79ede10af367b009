#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

class Canvas;

struct DialogEvent {
  int id = 0;
  bool confirmed = false;
  std::string text;
};

// How the dialog looks: the program's labels, the font it writes in and its
// art. Art left unnamed, or missing from the catalogue, is drawn as plain panels.
struct DialogStyle {
  std::string ok = "OK", cancel = "Cancel";
  int font = 0;
  std::string panel, okButton, cancelButton;  // sprite names
};

// One-line text input, asynchronous: open() returns an id at once and the answer
// arrives later through poll(). While open it takes the pointer and the keyboard.
// It takes no more than `maxLetters` characters (0: no limit of its own), so what
// the player typed is what the caller can keep.
class TextDialog {
 public:
  virtual ~TextDialog() = default;
  virtual void setStyle(const DialogStyle&) {}
  virtual int open(const std::string& prompt, const std::string& defaultText,
                   std::size_t maxLetters) = 0;
  virtual void poll(std::vector<DialogEvent>& out) = 0;
  virtual bool isOpen() const = 0;
  // Input while open; returns true when the dialog used the event.
  virtual bool pointer(const PointerEvent&) { return isOpen(); }
  virtual void textInput(const std::string&) {}
  enum class Key { Backspace, Enter, Escape, Left, Right, Home, End, Delete };
  virtual void key(Key) {}
  virtual void draw(Canvas&) {}
};

}  // namespace platform
