/*
 * Drives the whole game headless for tests: it wires fake services to the real engine, feeds it
 * pointer events, steps frames and reads back what was drawn and saved. Input calls queue events
 * and then run a frame, after which the drawing queries read the canvas's last complete frame. The
 * save query goes another way: it parses the file on disk into a SaveView, so it shows only what
 * has been written there.
 */
#include "tests/support/harness.h"

#include <cmath>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

namespace {
std::string makeTempFolder() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "cartasfc-test-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in place, so it needs the string's own writable buffer,
  // and it creates the folder as well as naming it.
  char* made = mkdtemp(tmpl.data());
  return made ? std::string(made) : tmpl;
}

// The art does not change while tests run: it is scanned once per process.
const platform::SpriteCatalog& assetsCatalog() {
  static const platform::SpriteCatalog catalog(platform::defaultAssetsDir());
  return catalog;
}
}  // namespace

// A numeric value comes back through the store's own formatter, so this answers for both kinds,
// while number() gives nullopt for a text value.
std::optional<std::string> SaveView::text(std::string_view s, std::string_view k) const {
  const auto* v = find(s, k);
  if (!v) return std::nullopt;
  return v->isText ? v->text : platform::FileIniStore::formatNumber(v->number);
}

std::optional<double> SaveView::number(std::string_view s, std::string_view k) const {
  const auto* v = find(s, k);
  if (!v || v->isText) return std::nullopt;
  return v->number;
}

std::vector<std::string> SaveView::keys(std::string_view section) const {
  std::vector<std::string> out;
  for (const auto& s : sections_)
    if (s.name == section)
      for (const auto& kv : s.keys) out.push_back(kv.first);
  return out;
}

std::vector<std::string> SaveView::sections() const {
  std::vector<std::string> out;
  for (const auto& s : sections_) out.push_back(s.name);
  return out;
}

// The pointer aims into sections_, so it must not outlive the view. With duplicate names the first
// match wins here, whereas keys() gathers from every section of that name.
const platform::FileIniStore::Value* SaveView::find(std::string_view s, std::string_view k) const {
  for (const auto& sec : sections_)
    if (sec.name == s)
      for (const auto& kv : sec.keys)
        if (kv.first == k) return &kv.second;
  return nullptr;
}

// Members are built in the header's declaration order, which this list follows: effects needs
// random, ini_ needs folder_ and log, the engine needs services, and juego needs the engine.
// Reordering the declarations would pass on objects not yet built.
Harness::Harness(std::uint64_t seed, game::Config config)
    : sprites_catalog(assetsCatalog()),
      canvas(sprites_catalog),
      random(seed),
      effects(random),
      folder_(makeTempFolder()),
      ini_(folder_, &log),
      services{canvas, audio, server, ini_, dialog, social, random, clock, effects, log},
      engine(services),
      juego(engine, std::move(config)) {
  random.pin(seed);
  // The lambda keeps this, so a harness has to stay where it was built; the deleted copy
  // operations see to that.
  audio.frameSource = [this] { return engine.frameCount(); };
}

Harness::~Harness() {
  // With an error_code a failed removal is reported instead of thrown; an exception leaving a
  // destructor would end the process.
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

void Harness::start(game::Sala sala) {
  juego.irA(sala);
  engine.frame();
}

// Stops early once the engine has ended, so fewer than n frames may run.
void Harness::frames(int n) {
  for (int i = 0; i < n && !engine.ended(); ++i) engine.frame();
}

void Harness::move(float x, float y) {
  engine.pointer({platform::PointerEvent::Kind::Move, x, y});
  frames(1);
}

void Harness::press(float x, float y) {
  engine.pointer({platform::PointerEvent::Kind::Move, x, y});
  engine.pointer({platform::PointerEvent::Kind::Down, x, y});
  frames(1);
}

void Harness::release(float x, float y) {
  // No move first: a lift can land away from the last pointer position, as a
  // finger does. Use move() before it for a drag.
  engine.pointer({platform::PointerEvent::Kind::Up, x, y});
  frames(1);
}

void Harness::click(float x, float y) {
  press(x, y);
  release(x, y);
}

void Harness::pressOn(const platform::Instance& i) { press(i.x, i.y); }

void Harness::clickOn(const platform::Instance& i) {
  // The position is copied first because the press runs a frame, which may move or destroy the
  // instance; the lift then lands where the press did.
  float x = i.x, y = i.y;
  press(x, y);
  release(x, y);
}

std::vector<DrawCall> Harness::texts() const {
  std::vector<DrawCall> out;
  for (const auto& c : canvas.frame())
    if (c.kind == DrawCall::Kind::Text || c.kind == DrawCall::Kind::OutlinedText) out.push_back(c);
  return out;
}

// The pointer aims into the canvas's stored frame and goes stale when another frame runs; texts()
// and sprites() return copies that survive. Only a whole-string match counts.
const DrawCall* Harness::text(std::string_view t) const {
  for (const auto& c : canvas.frame())
    if ((c.kind == DrawCall::Kind::Text || c.kind == DrawCall::Kind::OutlinedText) && c.text == t)
      return &c;
  return nullptr;
}

platform::Rect Harness::extent(const DrawCall& t) {
  // The base type supplies the defaults for line spacing and wrapping, which the recording
  // canvas's override does not declare.
  platform::Canvas& c = canvas;
  const platform::TextSize s = c.measureText(t.text, t.font);
  const float w = s.width + 2.0f * static_cast<float>(t.outlineWidth);
  const float h = s.height + 2.0f * static_cast<float>(t.outlineWidth);
  // The anchor refers to the letters for edge alignment, with the outline spilling past it. For
  // letters 100 wide, outline 2 and x = 50, w is 104: Left covers 48 to 152, Center -2 to 102,
  // Right -52 to 52.
  float left = t.x - static_cast<float>(t.outlineWidth);
  if (t.halign == platform::HAlign::Center) left = t.x - w / 2;
  if (t.halign == platform::HAlign::Right) left = t.x - w + static_cast<float>(t.outlineWidth);
  float top = t.y - static_cast<float>(t.outlineWidth);
  if (t.valign == platform::VAlign::Middle) top = t.y - h / 2;
  if (t.valign == platform::VAlign::Bottom) top = t.y - h + static_cast<float>(t.outlineWidth);
  return {left, top, left + w, top + h};
}

platform::Rect Harness::extentOfSprite(const DrawCall& d) const {
  const platform::SpriteInfo& i = sprites_catalog.info(d.sprite);
  // A mirrored sprite has a negative scale, hence the absolute value: art 40 wide at xscale -0.5
  // covers 20, reaching 10 either side of x.
  const float w = i.width * std::abs(d.xscale), h = i.height * std::abs(d.yscale);
  return {d.x - w / 2, d.y - h / 2, d.x + w / 2, d.y + h / 2};
}

std::vector<DrawCall> Harness::sprites(std::string_view name) const {
  std::vector<DrawCall> out;
  for (const auto& c : canvas.frame())
    if (c.kind == DrawCall::Kind::Sprite && c.sprite == name) out.push_back(c);
  return out;
}

SaveView Harness::save() const {
  std::ifstream in(std::filesystem::path(folder_) / std::string(game::kArchivoGuardado));
  std::ostringstream ss;
  // A file that cannot be opened leaves the stream empty, so parse() gets an empty string.
  if (in) ss << in.rdbuf();
  return SaveView(platform::FileIniStore::parse(ss.str()));
}

}  // namespace testing_support
