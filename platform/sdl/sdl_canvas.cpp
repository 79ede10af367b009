/*
 * Draws sprites, rectangles and text through an SDL renderer, at the pixel size the letterbox
 * gives them. A window canvas records the draws made between beginFrame() and endFrame() and
 * replays them only if the list differs from the one last shown or the picture is stale; an
 * offscreen canvas draws at once into its own surface. Sprites go from SVG file to sized raster to
 * tinted texture, and text from laid-out lines to texture, with caches along the way. Text keys do
 * not hold the letterbox scale, so a change of scale has to empty the caches.
 */
#include "platform/sdl/sdl_canvas.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr int kAlphaSteps = 64;  // opacity is cached in 64 levels
// Upper bound in pixels for either side of a sprite raster; a larger sprite is stretched from a
// raster of this size.
constexpr int kMaxRaster = 4096;
constexpr std::size_t kMB = 1024 * 1024;

// Scales are cached in steps of 1/20: every scale the game draws with (1, 0.85,
// 0.6, 0.35, 0.3, ...) is a whole step and gets its own sharp raster, while a
// scale that animates still makes only a bounded number of pictures.
float quantiseScale(float s) { return std::max(0.05f, std::round(s * 20.0f) / 20.0f); }

// Halves go up on both sides of zero (2.5 gives 3, -2.5 gives -2), where lround would give -3, so
// a shape moved by whole pixels rounds the same way wherever it is.
int roundPixel(float v) { return static_cast<int>(std::floor(v + 0.5f)); }

std::string colorKey(Color c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Sizes below 1 are raised to 1. The result starts fully transparent, which the text code relies
// on when it merges lines by comparing alpha.
SurfacePtr newSurface(int w, int h) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32,
                                              SDL_PIXELFORMAT_ARGB8888));
  if (s) SDL_FillRect(s.get(), nullptr, 0);
  return s;
}

// Goes by the pitch in bytes, as a surface's rows may be padded beyond w * 4. Valid only for
// 32-bit formats.
Uint32* row(SDL_Surface* s, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
}

// Multiplies every pixel by the tint and its opacity by alpha/kAlphaSteps, the
// way a colour-modulated copy would, but once.
void modulate(SDL_Surface* s, Color tint, int alphaStep) {
  // White leaves colours unchanged, so the three multiplications are skipped for it.
  const bool tinted = !(tint == kWhite);
  for (int y = 0; y < s->h; ++y) {
    Uint32* p = row(s, y);
    for (int x = 0; x < s->w; ++x) {
      Uint32 v = p[x];
      Uint32 a = v >> 24, r = (v >> 16) & 0xff, g = (v >> 8) & 0xff, b = v & 0xff;
      if (tinted) {
        // The product is scaled back to 0..255: 200 under a tint of 128 gives (25600 + 127) / 255
        // = 100. The colours are not multiplied by alpha, so opacity touches only the top byte
        // below: alpha 255 at step 32 becomes (8160 + 32) / 64 = 128.
        r = (r * tint.r + 127) / 255;
        g = (g * tint.g + 127) / 255;
        b = (b * tint.b + 127) / 255;
      }
      if (alphaStep < kAlphaSteps)
        a = (a * static_cast<Uint32>(alphaStep) + kAlphaSteps / 2) / kAlphaSteps;
      p[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
}

}  // namespace

// Fontconfig answers with its closest match, so the file may belong to another family when DejaVu
// Sans is not installed. With no answer, or in a browser build, a fixed path is returned without
// checking that it exists; a missing file shows up later, when fontFor() tries to open it.
std::string findFontFile(bool bold) {
  std::string found;
#ifndef __EMSCRIPTEN__
  if (FcInit()) {
    FcPattern* pat =
        FcNameParse(reinterpret_cast<const FcChar8*>(bold ? "DejaVu Sans:bold" : "DejaVu Sans"));
    if (pat) {
      FcConfigSubstitute(nullptr, pat, FcMatchPattern);
      FcDefaultSubstitute(pat);
      FcResult res = FcResultNoMatch;
      FcPattern* match = FcFontMatch(nullptr, pat, &res);
      if (match) {
        FcChar8* file = nullptr;
        // The string belongs to the match, so it is copied into found before the pattern is
        // destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
          found = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
      }
      FcPatternDestroy(pat);
    }
  }
#endif
  if (found.empty())
    found = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                 : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  return found;
}

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, const SpriteCatalog& sprites)
    : renderer_(renderer),
      sprites_(sprites),
      rasters_(600, 256 * kMB),
      spriteTextures_(3000, 384 * kMB),
      textTextures_(3000, 128 * kMB) {
  // Turns on recording: draws are kept in frame_ until endFrame() decides whether they need to
  // reach the screen.
  retained_ = true;
  init();
}

// Takes over both the renderer and the surface it draws into. The destructor body destroys the
// renderer before the members go, so the surface outlives it.
SdlCanvas::SdlCanvas(SDL_Renderer* renderer, SurfacePtr target, const SpriteCatalog& sprites)
    : renderer_(renderer),
      ownsRenderer_(true),
      target_(std::move(target)),
      sprites_(sprites),
      rasters_(600, 256 * kMB),
      spriteTextures_(3000, 384 * kMB),
      textTextures_(3000, 128 * kMB) {
  init();
}

// Returns null if the surface or its software renderer cannot be made; the surface is then freed
// by its own pointer. The target has no alpha channel, so what is read back is opaque.
std::unique_ptr<SdlCanvas> SdlCanvas::offscreen(const SpriteCatalog& sprites, int width,
                                                int height) {
  SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
  if (!target) return nullptr;
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target.get());
  if (!r) return nullptr;
  return std::unique_ptr<SdlCanvas>(new SdlCanvas(r, std::move(target), sprites));
}

// Shared by both constructors, after renderer_ is set. software_ found here decides how opacity is
// applied for the canvas's whole life: baked into the pixels, or set on the texture at each draw.
void SdlCanvas::init() {
  if (!TTF_WasInit()) TTF_Init();
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0)
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  fontFile_ = findFontFile(true);
  int w = kScreenWidth, h = kScreenHeight;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  lb_ = Letterbox::fit(w, h);
}

SdlCanvas::~SdlCanvas() {
  // Textures belong to the renderer: they go before it does.
  clearCaches();
  if (ownsRenderer_ && renderer_) SDL_DestroyRenderer(renderer_);
}

// The fonts go too, since each was opened at a size multiplied by the scale. Marking the picture
// stale makes the next endFrame() draw even if the calls are the same as before.
void SdlCanvas::clearCaches() {
  spriteTextures_.clear();
  textTextures_.clear();
  rasters_.clear();
  fonts_.clear();
  stale_ = true;
}

SdlCanvas::Stats SdlCanvas::stats() const {
  Stats s;
  s.spriteHits = spriteTextures_.hits();
  s.spriteMisses = spriteTextures_.misses();
  s.textHits = textTextures_.hits();
  s.textMisses = textTextures_.misses();
  s.rasterisations = rasterisations_;
  s.framesShown = framesShown_;
  s.framesUnchanged = framesUnchanged_;
  return s;
}

void SdlCanvas::resize() {
  int w = kScreenWidth, h = kScreenHeight;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  Letterbox next = Letterbox::fit(w, h);
  // If only the offsets moved, for instance when the bars grew wider, the cached pixels still have
  // the right size and are kept. The picture has to be redrawn in either case, as everything lands
  // elsewhere.
  if (next.scale != lb_.scale) clearCaches();
  lb_ = next;
  stale_ = true;
}

// SDL may hold draws back in a batch; without the flush the pixels could lack the latest ones. The
// canvas keeps ownership of the surface.
SDL_Surface* SdlCanvas::surface() {
  SDL_RenderFlush(renderer_);
  return target_.get();
}

// Maps 0..1 to 0..64 and clamps what lies outside: 0.5 gives 32, and 0.005 gives 0, which the draw
// methods treat as invisible.
int SdlCanvas::alphaStep(float alpha) const {
  return std::clamp(static_cast<int>(std::lround(alpha * kAlphaSteps)), 0, kAlphaSteps);
}

void SdlCanvas::clearNow() {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, 255);
  SDL_RenderClear(renderer_);
  // Set after the clear, so the bars get the clear colour while later draws cannot spill out of
  // the letterbox into them.
  SDL_Rect clip{lb_.offsetX, lb_.offsetY, lb_.width, lb_.height};
  SDL_RenderSetClipRect(renderer_, &clip);
}

// Has to come before the draws of a frame: it drops the previous list or, on an immediate canvas,
// wipes the target.
void SdlCanvas::beginFrame() {
  if (skip_) return;
  if (retained_)
    frame_.clear();
  else
    clearNow();
}

void SdlCanvas::endFrame() {
  if (skip_) return;
  if (!retained_) {
    SDL_RenderFlush(renderer_);
    return;
  }
  // An identical list means identical pixels as long as the size and caches have not changed, so
  // neither drawing nor presenting is needed.
  if (!stale_ && frame_ == shown_) {
    ++framesUnchanged_;
    return;
  }
  clearNow();
  for (const DrawCall& c : frame_) replay(c);
  SDL_RenderPresent(renderer_);
  // The new list becomes the one to compare with, without copying its strings. The old one lands
  // in frame_, where the next beginFrame() clears it.
  std::swap(frame_, shown_);
  stale_ = false;
  ++framesShown_;
}

// Decides whether a frame is skipped, so any field that affects the pixels must be compared here;
// one left out would let a change go unseen. Sprite names are covered by str.
bool SdlCanvas::DrawCall::operator==(const DrawCall& o) const {
  if (kind != o.kind || str != o.str) return false;
  switch (kind) {
    case Kind::Sprite: {
      const SpriteDraw &a = sprite, &b = o.sprite;
      return a.frame == b.frame && a.x == b.x && a.y == b.y && a.xscale == b.xscale &&
             a.yscale == b.yscale && a.rotation == b.rotation && a.tint == b.tint &&
             a.alpha == b.alpha && a.partWidth == b.partWidth;
    }
    case Kind::Rect:
      return rect == o.rect && color == o.color && alpha == o.alpha;
    case Kind::Text:
    case Kind::Outlined:
      return sprite.x == o.sprite.x && sprite.y == o.sprite.y && color == o.color &&
             outline == o.outline && alpha == o.alpha && lineSep == o.lineSep &&
             wrapWidth == o.wrapWidth && font == o.font && width == o.width && h == o.h && v == o.v;
  }
  return false;
}

// The caller fills in the returned entry at once, since adding another call may move the list's
// storage. The text is stored in the entry, to be read back at replay.
SdlCanvas::DrawCall& SdlCanvas::record(DrawCall::Kind kind, std::string_view str) {
  DrawCall& c = frame_.emplace_back();
  c.kind = kind;
  c.str = str;
  return c;
}

void SdlCanvas::replay(const DrawCall& c) {
  switch (c.kind) {
    case DrawCall::Kind::Sprite: {
      // The name is taken from the recorded str, not from the name inside the copied draw, which
      // may refer to text the caller no longer keeps.
      SpriteDraw d = c.sprite;
      d.sprite = c.str;
      drawSpriteNow(d);
      return;
    }
    case DrawCall::Kind::Rect:
      fillRectNow(c.rect, c.color, c.alpha);
      return;
    case DrawCall::Kind::Text:
    case DrawCall::Kind::Outlined: {
      // The text was asked for under the draw state of its time.
      const Color color = this->color();
      const float alpha = this->alpha();
      const int font = this->font();
      const HAlign h = halign();
      const VAlign v = valign();
      setColor(c.color);
      setAlpha(c.alpha);
      setFont(c.font);
      setHAlign(c.h);
      setVAlign(c.v);
      if (c.kind == DrawCall::Kind::Text)
        drawTextNow(c.sprite.x, c.sprite.y, c.str, c.lineSep, c.wrapWidth);
      else
        drawOutlinedTextNow(c.sprite.x, c.sprite.y, c.str, c.width, c.color, c.outline);
      // The canvas's own state is put back, so settings made by the game still hold after
      // endFrame() has replayed text with other colours, fonts or alignments.
      setColor(color);
      setAlpha(alpha);
      setFont(font);
      setHAlign(h);
      setVAlign(v);
      return;
    }
  }
}

// Blending is needed for the transparent parts, and linear scaling for sprites drawn at a size
// between two cached scales.
TexturePtr SdlCanvas::upload(SDL_Surface* s) {
  TexturePtr t(SDL_CreateTextureFromSurface(renderer_, s));
  if (t) {
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
  }
  return t;
}

// --- sprites -----------------------------------------------------------------

namespace {

// Rasterising a picture takes longer than this, it is worth keeping on disk.
constexpr double kKeepAfterMs = 3;

// An empty file counts as success with no bytes, while an unknown size or a short read fails. The
// whole file is read as one item, so SDL_RWread returns 1 only if all of it arrived.
bool readFile(const std::string& path, std::vector<char>& out) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return false;
  const Sint64 size = SDL_RWsize(rw);
  bool ok = size >= 0;
  if (ok) {
    out.resize(static_cast<std::size_t>(size));
    ok = size == 0 || SDL_RWread(rw, out.data(), static_cast<std::size_t>(size), 1) == 1;
  }
  SDL_RWclose(rw);
  return ok;
}

std::string hex(unsigned long long v) {
  // Sixteen digits and the terminating zero. The fixed width keeps leading zeros.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", v);
  return buf;
}

}  // namespace

void SdlCanvas::keepArtIn(std::string folder) {
  const SDL_version* v = IMG_Linked_Version();
  // What makes the pixels: the rasteriser's version and our own way of sizing.
  const std::string maker = "svg-raster-1/SDL_image-" + std::to_string(v->major) + "." +
                            std::to_string(v->minor) + "." + std::to_string(v->patch);
  art_ = DiskCache(std::move(folder), maker);
}

SurfacePtr SdlCanvas::rasterise(const std::vector<char>& svg, float width, float height, int pw,
                                int ph) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) return nullptr;
  // The SVG rasteriser keeps the aspect ratio: draw at the larger of the two
  // scales and bring the other axis down to size.
  float s = std::max(pw / width, ph / height);
  // A 100x50 picture wanted at 200x50 has scales 2 and 1: it is drawn at 200x100 and then squeezed
  // to 200x50, so neither axis has to be enlarged.
  int rw_ = std::max(1, static_cast<int>(std::lround(width * s)));
  int rh_ = std::max(1, static_cast<int>(std::lround(height * s)));
  SurfacePtr loaded(IMG_LoadSizedSVG_RW(rw, rw_, rh_));
  // The loader leaves the stream open, so it is closed here whether or not loading worked. The
  // count that follows includes failed attempts.
  SDL_RWclose(rw);
  ++rasterisations_;
  if (!loaded) return nullptr;
  SurfacePtr argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb || (argb->w == pw && argb->h == ph)) return argb;
  SurfacePtr out = newSurface(pw, ph);
  if (!out) return nullptr;
  if (std::abs(argb->w - pw) <= 1 && std::abs(argb->h - ph) <= 1) {
    // Only the rasteriser's rounding up: copy, don't resample.
    SDL_SetSurfaceBlendMode(argb.get(), SDL_BLENDMODE_NONE);
    // Blending is off so that colour and alpha are copied as they are; blended onto the empty
    // surface, half-transparent pixels would come out darker.
    SDL_BlitSurface(argb.get(), nullptr, out.get(), nullptr);
  } else {
    SDL_SoftStretchLinear(argb.get(), nullptr, out.get(), nullptr);
  }
  return out;
}

// Returns the untinted picture at exactly pw x ph pixels, trying memory, then the disk cache, then
// the rasteriser. The surface stays owned by rasters_, so the pointer is for immediate use, not
// for keeping.
SDL_Surface* SdlCanvas::raster(std::string_view name, int frame, int pw, int ph) {
  std::string key = std::string(name) + "#" + std::to_string(frame) + "@" + std::to_string(pw) +
                    "x" + std::to_string(ph);
  // A failed picture is cached as a null surface, so it is neither retried nor reported again
  // while its entry remains.
  if (Raster* r = rasters_.get(key)) return r->surface.get();

  const SpriteInfo& info = sprites_.info(name);
  SurfacePtr out;
  std::vector<char> svg;
  if (readFile(sprites_.framePath(name, frame), svg)) {
    // Named by the content of the SVG, not by its path: an edited picture gets a new entry, and
    // identical files share one.
    const std::string kept = hex(contentHash(svg.data(), svg.size())) + "@" + std::to_string(pw) +
                             "x" + std::to_string(ph);
    const std::size_t bytes = static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph) * 4;
    // An entry of the wrong length is ignored and the picture made afresh. Pixels are kept on disk
    // without row padding, hence the row-by-row copies in both directions.
    if (auto pixels = art_.read(kept); pixels && pixels->size() == bytes) {
      out = newSurface(pw, ph);
      if (out)
        for (int y = 0; y < ph; ++y)
          std::memcpy(row(out.get(), y), pixels->data() + static_cast<std::size_t>(y) * pw * 4,
                      static_cast<std::size_t>(pw) * 4);
    } else {
      const Uint64 t0 = SDL_GetPerformanceCounter();
      out = rasterise(svg, info.width, info.height, pw, ph);
      const double ms = (SDL_GetPerformanceCounter() - t0) * 1e3 / SDL_GetPerformanceFrequency();
      // Quick pictures are not written, since making them again costs little.
      if (out && ms >= kKeepAfterMs) {
        std::vector<unsigned char> flat(bytes);
        for (int y = 0; y < ph; ++y)
          std::memcpy(flat.data() + static_cast<std::size_t>(y) * pw * 4, row(out.get(), y),
                      static_cast<std::size_t>(pw) * 4);
        art_.write(kept, flat.data(), flat.size());
      }
    }
  }
  if (!out)
    std::fprintf(stderr, "cartasfc: cannot draw %.*s frame %d\n", int(name.size()), name.data(),
                 frame);
  // A failed entry is charged a nominal 64 bytes so that it still counts towards the cache's size.
  std::size_t bytes = out ? static_cast<std::size_t>(out->pitch) * out->h : 64;
  return rasters_.put(key, Raster{std::move(out)}, bytes).surface.get();
}

SdlCanvas::Cached* SdlCanvas::spriteTexture(std::string_view name, int frame, int pw, int ph,
                                            Color tint, int alphaStep) {
  // The size in the key is in output pixels, so different scales that lead to the same raster
  // share a texture.
  std::string key = std::string(name) + "#" + std::to_string(frame) + "@" + std::to_string(pw) +
                    "x" + std::to_string(ph) + "|" + colorKey(tint) + "|" +
                    std::to_string(alphaStep);
  if (Cached* c = spriteTextures_.get(key)) return c->texture ? c : nullptr;
  Cached c;
  if (SDL_Surface* base = raster(name, frame, pw, ph)) {
    // The plain picture is uploaded directly. Otherwise a copy is changed, because the raster is
    // shared by the other tints and opacities of the same sprite.
    if (tint == kWhite && alphaStep == kAlphaSteps) {
      c.texture = upload(base);
    } else {
      SurfacePtr copy(SDL_DuplicateSurface(base));
      if (copy) {
        modulate(copy.get(), tint, alphaStep);
        c.texture = upload(copy.get());
      }
    }
    c.w = pw;
    c.h = ph;
  }
  std::size_t bytes = static_cast<std::size_t>(c.w) * c.h * 4 + 64;
  Cached& stored = spriteTextures_.put(key, std::move(c), bytes);
  return stored.texture ? &stored : nullptr;
}

void SdlCanvas::drawSprite(const SpriteDraw& d) {
  if (skip_) return;
  if (retained_) {
    // The name is stored as str and the remaining values by copying the whole draw.
    record(DrawCall::Kind::Sprite, d.sprite).sprite = d;
    return;
  }
  drawSpriteNow(d);
}

void SdlCanvas::drawSpriteNow(const SpriteDraw& d) {
  const SpriteInfo& info = sprites_.info(d.sprite);
  if (info.frames <= 0 || info.width <= 0 || info.height <= 0) return;
  if (d.xscale == 0 || d.yscale == 0 || d.partWidth <= 0) return;
  const int as = alphaStep(d.alpha);
  if (as == 0) return;
  // Wraps in both directions: with 4 frames, 5 becomes 1 and -1 becomes (-1 + 4) % 4 = 3.
  const int frame = ((d.frame % info.frames) + info.frames) % info.frames;

  const float ax = std::fabs(d.xscale), ay = std::fabs(d.yscale);
  // Picks the raster to use, while the size on screen still follows the true scale. A width of 100
  // at scale 0.33 and letterbox scale 2 uses the 0.35 raster, 70 pixels wide, drawn 66 wide.
  const float qx = quantiseScale(ax), qy = quantiseScale(ay);
  const int pw =
      std::clamp(static_cast<int>(std::lround(info.width * qx * lb_.scale)), 1, kMaxRaster);
  const int ph =
      std::clamp(static_cast<int>(std::lround(info.height * qy * lb_.scale)), 1, kMaxRaster);
  // A hardware renderer modulates opacity for free; the software one gets a
  // texture per opacity level instead.
  Cached* c = spriteTexture(d.sprite, frame, pw, ph, d.tint, software_ ? as : kAlphaSteps);
  if (!c) return;

  // When the scale is a whole step, the raster is copied pixel for pixel. A side that reached the
  // limit never counts as exact, because its raster may have been cut down and must be stretched
  // to the real size.
  const bool exact = std::fabs(qx - ax) < 1e-4f && std::fabs(qy - ay) < 1e-4f && pw < kMaxRaster &&
                     ph < kMaxRaster;
  const int dw =
      exact ? pw : std::max(1, static_cast<int>(std::lround(info.width * ax * lb_.scale)));
  const int dh =
      exact ? ph : std::max(1, static_cast<int>(std::lround(info.height * ay * lb_.scale)));
  const float cx = lb_.outX(d.x), cy = lb_.outY(d.y);
  SDL_Rect src{0, 0, pw, ph};
  SDL_Rect dst{roundPixel(cx - dw / 2.0f), roundPixel(cy - dh / 2.0f), dw, dh};
  const int flip =
      (d.xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (d.yscale < 0 ? SDL_FLIP_VERTICAL : 0);
  // Shows only the left part of the picture. With 100 pixels and a part of 0.25, 25 columns are
  // drawn; mirrored, they start 75 pixels further right, so the visible part stays where it is in
  // the whole picture.
  if (d.partWidth < 1) {
    src.w = std::max(1, static_cast<int>(std::lround(pw * d.partWidth)));
    int full = dst.w;
    dst.w = static_cast<int>(std::lround(full * d.partWidth));
    if (dst.w <= 0) return;
    // Mirrored, the image's left edge is on the right.
    if (d.xscale < 0) dst.x += full - dst.w;
  }
  // The texture is shared by draws of different opacity and keeps the last value set, so it is set
  // before every copy. Step 32 gives 128 of 255.
  if (!software_)
    SDL_SetTextureAlphaMod(c->texture.get(),
                           static_cast<Uint8>(std::lround(as * 255.0 / kAlphaSteps)));
  if (d.rotation == 0 && flip == 0) {
    SDL_RenderCopy(renderer_, c->texture.get(), &src, &dst);
  } else {
    // The pivot is counted from the corner of dst, after any shift above, so a partly shown sprite
    // still turns about the centre of the whole. SDL turns clockwise for positive angles, hence
    // the minus sign.
    SDL_Point centre{roundPixel(cx) - dst.x, roundPixel(cy) - dst.y};
    SDL_RenderCopyEx(renderer_, c->texture.get(), &src, &dst, -d.rotation, &centre,
                     static_cast<SDL_RendererFlip>(flip));
  }
}

void SdlCanvas::fillRect(const Rect& r, Color c, float alpha) {
  if (skip_) return;
  if (retained_) {
    DrawCall& k = record(DrawCall::Kind::Rect, {});
    k.rect = r;
    k.color = c;
    k.alpha = alpha;
    return;
  }
  fillRectNow(r, c, alpha);
}

void SdlCanvas::fillRectNow(const Rect& r, Color c, float alpha) {
  const int a = std::clamp(static_cast<int>(std::lround(alpha * 255)), 0, 255);
  if (a == 0) return;
  // Edges are rounded, not widths, so rectangles that share an edge neither overlap nor leave a
  // gap. Edges at 0, 1.5 and 3 pixels become 0, 2 and 3, making one rectangle 2 wide and its
  // neighbour 1.
  int left = roundPixel(lb_.outX(r.left)), right = roundPixel(lb_.outX(r.right));
  int top = roundPixel(lb_.outY(r.top)), bottom = roundPixel(lb_.outY(r.bottom));
  // Reversed rectangles, and those too thin to cover a pixel after rounding, draw nothing.
  if (right <= left || bottom <= top) return;
  SDL_SetRenderDrawBlendMode(renderer_, a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, static_cast<Uint8>(a));
  SDL_Rect rect{left, top, right - left, bottom - top};
  SDL_RenderFillRect(renderer_, &rect);
}

// --- text --------------------------------------------------------------------

TTF_Font* SdlCanvas::fontFor(int id) {
  const FontSpec& fs = fontSpec(id);
  // Fonts are kept under the id of the spec found, not the one asked for. One that failed to open
  // is stored as null, so the attempt and its message are not repeated until the caches are
  // cleared.
  auto it = fonts_.find(fs.id);
  if (it != fonts_.end()) return it->second.get();
  int size = std::max(1, static_cast<int>(std::lround(fs.pixelSize * lb_.scale)));
  std::string file = fs.bold ? fontFile_ : findFontFile(false);
  FontPtr f(TTF_OpenFont(file.c_str(), size));
  if (!f) std::fprintf(stderr, "cartasfc: cannot open font %s: %s\n", file.c_str(), TTF_GetError());
  TTF_Font* raw = f.get();
  fonts_[fs.id] = std::move(f);
  return raw;
}

// Renders text into one surface in output pixels and reports its size in logical units. Null with
// a zero size means there was nothing to draw or a failure. It reads the current horizontal
// alignment, which is therefore part of the callers' cache keys.
SurfacePtr SdlCanvas::renderBlock(std::string_view text, int font, Color color, float lineSep,
                                  float wrapWidth, float& logicalW, float& logicalH) {
  logicalW = logicalH = 0;
  TTF_Font* f = fontFor(font);
  if (!f || text.empty()) return nullptr;
  int wrapPx =
      wrapWidth > 0 ? std::max(1, static_cast<int>(std::lround(wrapWidth * lb_.scale))) : 0;
  std::vector<TextLine> lines = layoutText(f, text, wrapPx);
  // A negative separation means the font's own line spacing; anything else is logical units scaled
  // to pixels.
  const int step =
      lineSep < 0 ? TTF_FontLineSkip(f) : static_cast<int>(std::lround(lineSep * lb_.scale));
  const int lineH = TTF_FontHeight(f);
  std::vector<SurfacePtr> rendered;
  int bw = 0;
  for (const TextLine& l : lines) {
    SurfacePtr s;
    if (!l.text.empty()) {
      SurfacePtr raw(
          TTF_RenderUTF8_Blended(f, l.text.c_str(), SDL_Color{color.r, color.g, color.b, 255}));
      if (raw) s.reset(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }
    if (s) bw = std::max(bw, s->w);
    // Empty lines are kept as null entries, so a line's index still gives its height in the block.
    rendered.push_back(std::move(s));
  }
  if (bw == 0) return nullptr;
  // The last line needs its full height, the others only a step: 3 lines with step 20 and height
  // 24 make 64 pixels. There is at least one line here, since otherwise bw would be 0.
  const int bh = static_cast<int>(lines.size() - 1) * step + lineH;
  SurfacePtr block = newSurface(bw, bh);
  if (!block) return nullptr;
  for (std::size_t i = 0; i < rendered.size(); ++i) {
    SDL_Surface* s = rendered[i].get();
    if (!s) continue;
    int ox = halign() == HAlign::Left     ? 0
             : halign() == HAlign::Center ? (bw - s->w) / 2
                                          : bw - s->w;
    int oy = static_cast<int>(i) * step;
    // One colour throughout, so where lines overlap the coverage is the union.
    for (int y = 0; y < s->h; ++y) {
      if (oy + y < 0 || oy + y >= bh) continue;
      const Uint32* sp = row(s, y);
      Uint32* dp = row(block.get(), oy + y) + ox;
      for (int x = 0; x < s->w; ++x)
        if ((sp[x] >> 24) > (dp[x] >> 24)) dp[x] = sp[x];
    }
  }
  logicalW = bw / lb_.scale;
  logicalH = bh / lb_.scale;
  return block;
}

SdlCanvas::Cached* SdlCanvas::textTexture(std::string_view text, int font, Color color,
                                          int alphaStep, float lineSep, float wrapWidth) {
  // The leading letter separates plain from outlined text, which share textTextures_. The text
  // comes last so that separators inside it cannot be mistaken for the fields before it.
  std::string key = "T" + std::to_string(font) + "|" + std::to_string(static_cast<int>(halign())) +
                    "|" + colorKey(color) + "|" + std::to_string(alphaStep) + "|" +
                    std::to_string(lineSep) + "|" + std::to_string(wrapWidth) + "|" +
                    std::string(text);
  if (Cached* c = textTextures_.get(key)) return c->texture ? c : nullptr;
  Cached c;
  SurfacePtr block = renderBlock(text, font, color, lineSep, wrapWidth, c.logicalW, c.logicalH);
  if (block) {
    // Only the software path passes a step below the maximum; on hardware one texture serves every
    // opacity.
    if (alphaStep < kAlphaSteps) modulate(block.get(), kWhite, alphaStep);
    c.texture = upload(block.get());
    c.w = block->w;
    c.h = block->h;
  }
  std::size_t bytes = static_cast<std::size_t>(c.w) * c.h * 4 + text.size() + 64;
  Cached& stored = textTextures_.put(key, std::move(c), bytes);
  return stored.texture ? &stored : nullptr;
}

// x and y are the anchor chosen by the alignment: text 100 wide, centred at 320, starts at 270.
// The margin is in output pixels and is taken off after rounding, so outlined letters land where
// plain ones would and the rim extends beyond them.
void SdlCanvas::place(const Cached& c, float x, float y, int margin) {
  float fx = halign() == HAlign::Left ? 0.0f : halign() == HAlign::Center ? 0.5f : 1.0f;
  float fy = valign() == VAlign::Top ? 0.0f : valign() == VAlign::Middle ? 0.5f : 1.0f;
  SDL_Rect dst{roundPixel(lb_.outX(x - fx * c.logicalW)) - margin,
               roundPixel(lb_.outY(y - fy * c.logicalH)) - margin, c.w, c.h};
  SDL_RenderCopy(renderer_, c.texture.get(), nullptr, &dst);
}

void SdlCanvas::drawText(float x, float y, std::string_view text, float lineSep, float wrapWidth) {
  if (skip_ || text.empty()) return;
  if (retained_) {
    DrawCall& k = record(DrawCall::Kind::Text, text);
    k.sprite.x = x;
    k.sprite.y = y;
    k.color = color();
    k.alpha = alpha();
    k.font = font();
    k.h = halign();
    k.v = valign();
    k.lineSep = lineSep;
    k.wrapWidth = wrapWidth;
    return;
  }
  drawTextNow(x, y, text, lineSep, wrapWidth);
}

void SdlCanvas::drawTextNow(float x, float y, std::string_view text, float lineSep,
                            float wrapWidth) {
  // From here on the colour, font, opacity and alignment come from the canvas's state, which
  // replay() has set for recorded calls.
  const int as = alphaStep(alpha());
  if (as == 0) return;
  Cached* c = textTexture(text, font(), color(), software_ ? as : kAlphaSteps, lineSep, wrapWidth);
  if (!c) return;
  if (!software_)
    SDL_SetTextureAlphaMod(c->texture.get(),
                           static_cast<Uint8>(std::lround(as * 255.0 / kAlphaSteps)));
  place(*c, x, y, 0);
}

// Makes the rim by laying the text once for every whole offset from -width to width on both axes,
// then the fill once on top; width 3 means 7 x 7 = 49 rim draws. The origin returned is where the
// letters begin inside the larger picture.
SurfacePtr SdlCanvas::bakeOutlinedText(std::string_view text, int font, int width, Color fill,
                                       Color outline, int& originX, int& originY) {
  originX = originY = 0;
  float lw = 0, lh = 0;
  // Only the alpha of this rendering is used; the colour comes from each lay() call.
  SurfacePtr cover = renderBlock(text, font, outline, -1, -1, lw, lh);
  if (!cover) return nullptr;
  width = std::max(0, width);
  // The offsets below are rounded the same way and lround is symmetric, so none exceeds m and
  // every draw stays inside W x H. Width 3 at scale 1.5 gives offsets from -5 to 5 and a margin of
  // 5.
  const int m = static_cast<int>(std::lround(width * lb_.scale));
  const int W = cover->w + 2 * m, H = cover->h + 2 * m;

  // Every draw composited exactly ("over", in floating point): T is the light
  // still passing through, P the colour laid down so far (premultiplied). SDL's
  // own 8-bit blend rounds down at every step, which over 49 draws of a rim
  // pixel adds up to a visibly darker rim; composited once, the rim is right.
  std::vector<float> T(static_cast<std::size_t>(W) * H, 1.0f);
  std::vector<float> P(static_cast<std::size_t>(W) * H * 3, 0.0f);
  auto lay = [&](int ox, int oy, Color c) {
    for (int y = 0; y < cover->h; ++y) {
      const Uint32* sp = row(cover.get(), y);
      for (int x = 0; x < cover->w; ++x) {
        Uint32 a8 = sp[x] >> 24;
        if (a8 == 0) continue;
        std::size_t i = static_cast<std::size_t>(oy + y) * W + (ox + x);
        float* p = &P[i * 3];
        // Full coverage hides whatever was laid before, so the result is set without blending.
        if (a8 == 255) {
          T[i] = 0;
          p[0] = c.r, p[1] = c.g, p[2] = c.b;
        } else {
          float a = a8 / 255.0f;
          p[0] = c.r * a + p[0] * (1 - a);
          p[1] = c.g * a + p[1] * (1 - a);
          p[2] = c.b * a + p[2] * (1 - a);
          // Two draws at half coverage leave 0.5 and then 0.25 of the light, an opacity of 0.75.
          T[i] *= 1 - a;
        }
      }
    }
  };
  for (int dx = -width; dx <= width; ++dx)
    for (int dy = -width; dy <= width; ++dy)
      lay(m + static_cast<int>(std::lround(dx * lb_.scale)),
          m + static_cast<int>(std::lround(dy * lb_.scale)), outline);
  lay(m, m, fill);

  SurfacePtr out = newSurface(W, H);
  if (!out) return nullptr;
  for (int y = 0; y < H; ++y) {
    Uint32* op = row(out.get(), y);
    for (int x = 0; x < W; ++x) {
      std::size_t i = static_cast<std::size_t>(y) * W + x;
      // Pixels no draw has touched stay transparent, which also keeps the division by a away from
      // zero. The division undoes the premultiplying, as the texture expects plain colours: 200
      // laid once at coverage 0.2 is held as 40 and comes back as 40 / 0.2 = 200.
      if (T[i] < 1) {
        float a = 1 - T[i];
        const float* p = &P[i * 3];
        auto ch = [&](float v) {
          return static_cast<Uint32>(std::clamp(std::lround(v / a), 0L, 255L));
        };
        Uint32 a8 = static_cast<Uint32>(std::clamp(std::lround(a * 255), 0L, 255L));
        op[x] = (a8 << 24) | (ch(p[0]) << 16) | (ch(p[1]) << 8) | ch(p[2]);
      }
    }
  }
  originX = originY = m;
  return out;
}

SdlCanvas::Cached* SdlCanvas::outlinedTexture(std::string_view text, int font, int width,
                                              Color fill, Color outline, int alphaStep) {
  std::string key = "O" + std::to_string(font) + "|" + std::to_string(static_cast<int>(halign())) +
                    "|" + colorKey(fill) + "|" + colorKey(outline) + "|" + std::to_string(width) +
                    "|" + std::to_string(alphaStep) + "|" + std::string(text);
  if (Cached* c = textTextures_.get(key)) return c->texture ? c : nullptr;
  Cached c;
  int ox = 0, oy = 0;
  SurfacePtr baked = bakeOutlinedText(text, font, width, fill, outline, ox, oy);
  if (baked) {
    if (alphaStep < kAlphaSteps) modulate(baked.get(), kWhite, alphaStep);
    c.texture = upload(baked.get());
    c.w = baked->w;
    c.h = baked->h;
    // The logical size leaves out the rim on both sides, so alignment goes by the letters alone.
    c.margin = ox;
    c.logicalW = (baked->w - 2 * ox) / lb_.scale;
    c.logicalH = (baked->h - 2 * oy) / lb_.scale;
  }
  std::size_t bytes = static_cast<std::size_t>(c.w) * c.h * 4 + text.size() + 64;
  Cached& stored = textTextures_.put(key, std::move(c), bytes);
  return stored.texture ? &stored : nullptr;
}

void SdlCanvas::drawOutlinedText(float x, float y, std::string_view text, int width, Color fill,
                                 Color outline) {
  if (skip_ || text.empty()) return;
  if (retained_) {
    DrawCall& k = record(DrawCall::Kind::Outlined, text);
    k.sprite.x = x;
    k.sprite.y = y;
    k.color = fill;
    k.outline = outline;
    k.width = width;
    k.alpha = alpha();
    k.font = font();
    k.h = halign();
    k.v = valign();
    return;
  }
  drawOutlinedTextNow(x, y, text, width, fill, outline);
}

void SdlCanvas::drawOutlinedTextNow(float x, float y, std::string_view text, int width, Color fill,
                                    Color outline) {
  const int as = alphaStep(alpha());
  if (as == 0) return;
  // A negative width is treated as 0 before the key is built, so both share one texture holding
  // just the fill over an unshifted outline.
  Cached* c = outlinedTexture(text, font(), std::max(0, width), fill, outline,
                              software_ ? as : kAlphaSteps);
  if (!c) return;
  if (!software_)
    SDL_SetTextureAlphaMod(c->texture.get(),
                           static_cast<Uint8>(std::lround(as * 255.0 / kAlphaSteps)));
  place(*c, x, y, c->margin);
}

// Uses the same wrapping and line step as renderBlock() but renders no glyphs. The result is in
// logical units; empty text or a font that did not open gives a default TextSize.
TextSize SdlCanvas::measureText(std::string_view text, int font, float lineSep, float wrapWidth) {
  TTF_Font* f = fontFor(font);
  if (!f || text.empty()) return {};
  int wrapPx =
      wrapWidth > 0 ? std::max(1, static_cast<int>(std::lround(wrapWidth * lb_.scale))) : 0;
  std::vector<TextLine> lines = layoutText(f, text, wrapPx);
  int bw = 0;
  for (const TextLine& l : lines) bw = std::max(bw, l.width);
  const int step =
      lineSep < 0 ? TTF_FontLineSkip(f) : static_cast<int>(std::lround(lineSep * lb_.scale));
  const int bh = static_cast<int>(lines.size() - 1) * step + TTF_FontHeight(f);
  return TextSize{bw / lb_.scale, bh / lb_.scale};
}

}  // namespace platform
