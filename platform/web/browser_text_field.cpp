#include "platform/web/browser_text_field.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/types.h"

namespace platform {

namespace {

// The input is made once and kept hidden between dialogs. It is as good as
// invisible (the game draws the line, its text and caret) but it is there to
// be tapped; 16 px text keeps phones from zooming the page into it. Offsets
// cross the border in bytes of UTF-8, as the dialog counts them.
// What follows is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, cartas_field_install, (void* field, int screenW, int screenH), {
  const input = document.createElement("input");
  input.id = "cartas-texto";
  input.type = "text";
  input.autocomplete = "off";
  input.spellcheck = false;
  input.setAttribute("autocapitalize", "words");
  input.setAttribute("enterkeyhint", "done");
  input.setAttribute("aria-label", "Texto");
  input.style.cssText = "position:fixed;display:none;margin:0;padding:0;border:0;outline:none;" +
                        "opacity:0;font-size:16px;background:transparent;color:transparent;z-index:2";
  document.body.appendChild(input);
  const bytes = (s) => lengthBytesUTF8(s);
  const send = () => {
    const v = input.value;
    const a = bytes(v.slice(0, input.selectionStart || 0));
    const b = bytes(v.slice(0, input.selectionEnd || 0));
    const n = bytes(v) + 1;
    const p = _malloc(n);
    stringToUTF8(v, p, n);
    _cartas_field_edited(field, p, a, b);
    _free(p);
  };
  input.addEventListener("input", send);
  input.addEventListener("select", send);
  input.addEventListener("pointerup", send);
  // SDL listens for keys on the window: what the input takes stops here.
  const keys = { Enter: 0, Escape: 1 };
  input.addEventListener("keydown", (e) => {
    e.stopPropagation();
    if (e.key in keys && !e.isComposing) {
      e.preventDefault();
      _cartas_field_key(field, keys[e.key]);
    }
  });
  input.addEventListener("keyup", (e) => { e.stopPropagation(); send(); });
  input.addEventListener("keypress", (e) => e.stopPropagation());
  const place = () => {
    if (input.style.display === "none" || !input.cartasLine) return;
    const c = Module.canvas.getBoundingClientRect();
    const s = Math.min(c.width / screenW, c.height / screenH);
    const x0 = c.left + (c.width - screenW * s) / 2, y0 = c.top + (c.height - screenH * s) / 2;
    const l = input.cartasLine;
    input.style.left = (x0 + l[0] * s) + "px";
    input.style.top = (y0 + l[1] * s) + "px";
    input.style.width = ((l[2] - l[0]) * s) + "px";
    input.style.height = ((l[3] - l[1]) * s) + "px";
  };
  window.addEventListener("resize", place);
  Module.cartasField = { input: input, place: place };
});
// clang-format on

// What follows is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, cartas_field_open, (const char* text, int selected, float l, float t, float r, float b), {
  const f = Module.cartasField;
  f.input.value = UTF8ToString(text);
  f.input.cartasLine = [l, t, r, b];
  f.input.style.display = "block";
  f.place();
  f.input.focus({ preventScroll: true });
  if (selected) f.input.select();
  else f.input.setSelectionRange(f.input.value.length, f.input.value.length);
});
// clang-format on

// What follows is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, cartas_field_set, (const char* text, int caret), {
  const f = Module.cartasField;
  const v = UTF8ToString(text);
  if (f.input.value !== v) f.input.value = v;
  const at = UTF8ToString(text, caret).length;
  f.input.setSelectionRange(at, at);
});
// clang-format on

// What follows is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, cartas_field_close, (), {
  const f = Module.cartasField;
  f.input.blur();
  f.input.style.display = "none";
  f.input.value = "";
});
// clang-format on

}  // namespace

BrowserTextField::BrowserTextField(SdlTextDialog& dialog) : dialog_(dialog) {
  cartas_field_install(this, static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));
  dialog_.attach(this);
}

BrowserTextField::~BrowserTextField() { dialog_.attach(nullptr); }

void BrowserTextField::opened(const std::string& text, bool selected, Rect line) {
  cartas_field_open(text.c_str(), selected ? 1 : 0, line.left, line.top, line.right, line.bottom);
}

void BrowserTextField::changed(const std::string& text, std::size_t caret) {
  cartas_field_set(text.c_str(), static_cast<int>(caret));
}

void BrowserTextField::closed() { cartas_field_close(); }

void BrowserTextField::edited(const char* text, int selectionStart, int selectionEnd) {
  dialog_.edited(text, static_cast<std::size_t>(std::max(0, selectionStart)),
                 static_cast<std::size_t>(std::max(0, selectionEnd)));
}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void cartas_field_edited(void* field, const char* text, int start,
                                                         int end) {
  static_cast<platform::BrowserTextField*>(field)->edited(text, start, end);
}

extern "C" EMSCRIPTEN_KEEPALIVE void cartas_field_key(void* field, int key) {
  static_cast<platform::BrowserTextField*>(field)->key(
      key == 0 ? platform::TextDialog::Key::Enter : platform::TextDialog::Key::Escape);
}
