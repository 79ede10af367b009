/*
 * Runs a modal one-line text prompt from pointer, key and text events, and paints it over the
 * screen in draw(). Typed text must pass fits() before it replaces the line, so a refused
 * insertion leaves line, caret and selection alone. draw() also remembers its canvas, which fits()
 * and caretFromX() measure with; before the first draw they fall back to a byte limit and the end
 * of the line. Closing queues an answer under the dialog's id, and poll() hands it over later.
 */
#include "platform/sdl/sdl_text_dialog.h"

#include <SDL.h>

#include <algorithm>

#include "platform/canvas.h"

namespace platform {

namespace {

// Drawing, the width limit and the caret hit test must share this inset, or taps would land beside
// the letters.
constexpr float kTextInset = 12;

// UTF-8 bytes after a character's first have the top bits 10; the caret must not stop in front of
// one.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Steps over one whole character: in "aé" (bytes 61 C3 A9) offset 3 goes to 2, a continuation
// byte, and so on to 1.
std::size_t prevBoundary(const std::string& s, std::size_t i) {
  if (i == 0) return 0;
  --i;
  while (i > 0 && continuation(s[i])) --i;
  return i;
}

std::size_t nextBoundary(const std::string& s, std::size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && continuation(s[i])) ++i;
  return i;
}

// The draw state belongs to the game: the dialog leaves it as it found it.
struct KeepDrawState {
  Canvas& c;
  Color color;
  float alpha;
  int font;
  HAlign h;
  VAlign v;
  explicit KeepDrawState(Canvas& canvas)
      : c(canvas),
        color(c.color()),
        alpha(c.alpha()),
        font(c.font()),
        h(c.halign()),
        v(c.valign()) {}
  ~KeepDrawState() {
    c.setColor(color);
    c.setAlpha(alpha);
    c.setFont(font);
    c.setHAlign(h);
    c.setVAlign(v);
  }
};

}  // namespace

Rect SdlTextDialog::okButton() { return Rect{288, 444, 496, 502}; }
Rect SdlTextDialog::cancelButton() { return Rect{528, 444, 736, 502}; }
Rect SdlTextDialog::editLine() { return Rect{262, 336, 762, 390}; }

SdlTextDialog::~SdlTextDialog() {
  if (open_) SDL_StopTextInput();
}

int SdlTextDialog::open(const std::string& prompt, const std::string& defaultText,
                        std::size_t maxLetters) {
  // A dialog still open is cancelled first; this must precede the new id, since close() queues the
  // answer under id_.
  if (open_) close(false);
  open_ = true;
  id_ = next_++;
  prompt_ = prompt;
  maxLetters_ = maxLetters;
  text_ = defaultText;
  caret_ = text_.size();
  selected_ = !text_.empty();
  pressed_ = Button::None;
  blink_ = 0;
  // SDL wants a position and a size, not edges: 762 - 262 = 500 wide and 390 - 336 = 54 high,
  // matching editLine().
  SDL_Rect r{262, 336, 500, 54};
  SDL_SetTextInputRect(&r);
  SDL_StartTextInput();
  if (field_) field_->opened(text_, selected_, editLine());
  return id_;
}

void SdlTextDialog::close(bool confirmed) {
  if (!open_) return;
  open_ = false;
  SDL_StopTextInput();
  if (field_) field_->closed();
  answers_.push_back(DialogEvent{id_, confirmed, confirmed ? text_ : std::string()});
}

void SdlTextDialog::poll(std::vector<DialogEvent>& out) {
  for (auto& a : answers_) out.push_back(std::move(a));
  answers_.clear();
}

bool SdlTextDialog::pointer(const PointerEvent& e) {
  if (!open_) return false;
  if (e.kind == PointerEvent::Kind::Down) {
    if (okButton().contains(e.x, e.y))
      pressed_ = Button::Ok;
    else if (cancelButton().contains(e.x, e.y))
      pressed_ = Button::Cancel;
    else
      pressed_ = Button::None;
    if (editLine().contains(e.x, e.y)) {
      selected_ = false;
      caret_ = caretFromX(e.x);
      blink_ = 0;
      // A tap on the line brings the keyboard back if the phone hid it.
      SDL_StartTextInput();
    }
  } else if (e.kind == PointerEvent::Kind::Up) {
    // A button answers only when press and release both fall on it; letting go elsewhere drops the
    // press.
    Button b = pressed_;
    pressed_ = Button::None;
    if (b == Button::Ok && okButton().contains(e.x, e.y)) close(true);
    if (b == Button::Cancel && cancelButton().contains(e.x, e.y)) close(false);
  }
  return true;  // modal: nothing reaches the screen below
}

bool SdlTextDialog::fits(const std::string& candidate) const {
  if (maxLetters_ > 0) {
    std::size_t letters = 0;
    for (unsigned char ch : candidate)
      if ((ch & 0xC0) != 0x80) ++letters;  // UTF-8: count characters, not bytes
    if (letters > maxLetters_) return false;
  }
  // Nothing has been drawn yet to measure with, so bytes stand in for width: 63 pass, 64 do not.
  if (!lastCanvas_) return candidate.size() < 64;
  float inner = editLine().right - editLine().left - 2 * kTextInset;
  return lastCanvas_->measureText(candidate, style_.font).width <= inner;
}

void SdlTextDialog::textInput(const std::string& text) {
  if (!open_ || text.empty()) return;
  std::string next = text_;
  std::size_t caret = caret_;
  if (selected_) {
    next.clear();
    caret = 0;
  }
  next.insert(caret, text);
  if (!fits(next)) return;
  text_ = std::move(next);
  // Counted in bytes: a two-byte letter put in at offset 2 leaves the caret at 4.
  caret_ = caret + text.size();
  selected_ = false;
  blink_ = 0;
  tellField();
}

void SdlTextDialog::edited(const std::string& text, std::size_t selectionStart,
                           std::size_t selectionEnd) {
  if (!open_) return;
  // Text equal to the kept line skips the limits, so a mere caret move goes through even when a
  // long default text would not fit.
  if (text != text_ && !fits(text)) {
    tellField();
    return;
  }
  text_ = text;
  // Offsets from the field may lie past the end or inside a character; they are clamped, then
  // moved back to that character's first byte.
  auto boundary = [&](std::size_t i) {
    i = std::min(i, text_.size());
    while (i > 0 && i < text_.size() && continuation(text_[i])) --i;
    return i;
  };
  selectionStart = boundary(selectionStart);
  selectionEnd = boundary(selectionEnd);
  // The dialog knows a caret or the whole line selected; any other selection
  // shows as the caret at its end.
  selected_ = !text_.empty() && selectionStart == 0 && selectionEnd == text_.size();
  // An accepted edit is not echoed to the field, which already holds it.
  caret_ = selectionEnd;
  blink_ = 0;
}

void SdlTextDialog::tellField() const {
  if (field_ && open_) field_->changed(text_, caret_);
}

void SdlTextDialog::key(Key k) {
  if (!open_) return;
  blink_ = 0;
  switch (k) {
    case Key::Enter:
      close(true);
      return;
    case Key::Escape:
      close(false);
      return;
    case Key::Backspace:
    case Key::Delete:
      if (selected_) {
        text_.clear();
        caret_ = 0;
      } else if (k == Key::Backspace && caret_ > 0) {
        std::size_t p = prevBoundary(text_, caret_);
        text_.erase(p, caret_ - p);
        caret_ = p;
      } else if (k == Key::Delete && caret_ < text_.size()) {
        text_.erase(caret_, nextBoundary(text_, caret_) - caret_);
      }
      break;
    case Key::Left:
      // Leaving a selection moves to its edge, not one character on from the caret.
      caret_ = selected_ ? 0 : prevBoundary(text_, caret_);
      break;
    case Key::Right:
      caret_ = selected_ ? text_.size() : nextBoundary(text_, caret_);
      break;
    case Key::Home:
      caret_ = 0;
      break;
    case Key::End:
      caret_ = text_.size();
      break;
  }
  selected_ = false;
  tellField();
}

std::size_t SdlTextDialog::caretFromX(float x) const {
  if (!lastCanvas_) return text_.size();
  float left = editLine().left + kTextInset;
  std::size_t best = 0;
  float bestDist = 1e9f;
  // Tries the gap before every character and the one after the last, hence the break only after
  // the comparison. With letters 10 wide and a tap 14 into the text the distances are 14, 4 and 6,
  // so the caret goes after the first.
  for (std::size_t i = 0;; i = nextBoundary(text_, i)) {
    float cx = left + lastCanvas_->measureText(text_.substr(0, i), style_.font).width;
    float d = cx > x ? cx - x : x - cx;
    if (d < bestDist) bestDist = d, best = i;
    if (i >= text_.size()) break;
  }
  return best;
}

void SdlTextDialog::draw(Canvas& c) {
  // Kept even while closed, so that a dialog opened later can measure at once. The canvas must
  // outlive any such use.
  lastCanvas_ = &c;
  if (!open_) return;
  KeepDrawState keep(c);
  ++blink_;
  c.setAlpha(1);
  c.fillRect(Rect{0, 0, kScreenWidth, kScreenHeight}, kBlack, 0.55f);

  // No frames means no art to draw; plain rectangles then take the panel's place.
  if (!style_.panel.empty() && c.sprite(style_.panel).frames > 0) {
    // The panel art is translucent; over a busy screen the prompt needs a calmer ground.
    c.fillRect(Rect{224, 209, 800, 560}, Color{16, 22, 28}, 0.7f);
    SpriteDraw panel;
    panel.sprite = style_.panel;
    panel.x = 512;
    panel.y = 384;
    panel.xscale = panel.yscale = 0.75f;
    c.drawSprite(panel);
  } else {
    c.fillRect(Rect{212, 197, 812, 572}, Color{200, 210, 220}, 0.9f);
    c.fillRect(Rect{216, 201, 808, 568}, Color{34, 44, 54}, 0.95f);
  }

  c.setFont(style_.font);
  c.setHAlign(HAlign::Center);
  c.setVAlign(VAlign::Middle);
  c.drawOutlinedText(512, 290, prompt_, 2, kWhite, kBlack);

  const Rect line = editLine();
  c.fillRect(line, Color{20, 26, 32}, 1);
  c.fillRect(Rect{line.left + 2, line.top + 2, line.right - 2, line.bottom - 2},
             Color{246, 246, 240}, 1);

  c.setFont(style_.font);
  c.setHAlign(HAlign::Left);
  const float tx = line.left + kTextInset, ty = (line.top + line.bottom) / 2;
  if (selected_ && !text_.empty()) {
    float w = c.measureText(text_, style_.font).width;
    c.fillRect(Rect{tx - 2, line.top + 10, tx + w + 2, line.bottom - 10}, Color{60, 120, 220}, 1);
    c.setColor(kWhite);
  } else {
    c.setColor(Color{20, 20, 20});
  }
  c.drawText(tx, ty, text_);
  // blink_ counts draws and edits set it to 0, so the caret is visible right after a change: it
  // shows for counts 1 to 29 and hides for 30 to 59.
  if (!selected_ && (blink_ / 30) % 2 == 0) {
    float cx = tx + c.measureText(text_.substr(0, caret_), style_.font).width;
    c.fillRect(Rect{cx, line.top + 10, cx + 2, line.bottom - 10}, Color{20, 20, 20}, 1);
  }

  auto button = [&](const Rect& r, std::string_view sprite, std::string_view label, bool down) {
    float x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    if (!sprite.empty() && c.sprite(sprite).frames > 0) {
      SpriteDraw b;
      b.sprite = sprite;
      b.frame = down ? 1 : 0;
      b.x = x;
      b.y = y;
      b.xscale = b.yscale = 0.8f;
      c.drawSprite(b);
    } else {
      c.fillRect(r, down ? Color{30, 90, 40} : Color{50, 140, 60}, 1);
    }
    c.setFont(style_.font);
    c.setHAlign(HAlign::Center);
    c.setVAlign(VAlign::Middle);
    c.drawOutlinedText(x, y + (down ? 2 : 0), label, 2, kWhite, kBlack);
  };
  button(okButton(), style_.okButton, style_.ok, pressed_ == Button::Ok);
  button(cancelButton(), style_.cancelButton, style_.cancel, pressed_ == Button::Cancel);
}

}  // namespace platform
