#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/canvas.h"
#include "platform/sdl/disk_cache.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/lru_cache.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/text_layout.h"
#include "platform/sprites.h"

namespace platform {

// The real drawing surface: an SDL renderer showing the logical screen
// letterboxed in its output. Art is rasterised from SVG at the output's real
// pixel size and every variant a frame needs (tint, opacity, scale) is cached
// as a texture of its own, so a frame is made of plain one-to-one copies:
// SDL's software renderer takes about ten times longer for a colour- or
// alpha-modulated copy than for a plain one.
//
// A window's canvas keeps each frame as a list of its draw calls and puts it
// on the screen only at the end, and only when it differs from the frame on
// show (or the window needs painting again): an idle screen costs its game
// logic, not a redraw and a present 60 times a second. An offscreen canvas
// draws at once, as its readers expect.
class SdlCanvas : public Canvas {
 public:
  // Draws through a renderer the caller owns (a window's).
  SdlCanvas(SDL_Renderer* renderer, const SpriteCatalog& sprites);
  // Offscreen: a software renderer over a surface of width x height pixels.
  static std::unique_ptr<SdlCanvas> offscreen(const SpriteCatalog& sprites,
                                              int width = kScreenWidth, int height = kScreenHeight);
  ~SdlCanvas() override;
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;

  void beginFrame() override;
  void endFrame() override;
  void drawSprite(const SpriteDraw& d) override;
  void fillRect(const Rect& r, Color c, float alpha) override;
  void drawText(float x, float y, std::string_view text, float lineSep = -1,
                float wrapWidth = -1) override;
  void drawOutlinedText(float x, float y, std::string_view text, int width, Color fill,
                        Color outline) override;
  TextSize measureText(std::string_view text, int font, float lineSep = -1,
                       float wrapWidth = -1) override;
  const SpriteInfo& sprite(std::string_view name) override { return sprites_.info(name); }

  // Reads the output size again; when the scale changed every cached picture is
  // made anew at the new size.
  void resize();
  // Art that is slow to rasterise is kept in this folder between runs, at its
  // pixel size, keyed by the SVG's contents.
  void keepArtIn(std::string folder);
  // The window lost its picture (uncovered, restored): the next frame is put on
  // the screen even when it is the same as the last.
  void invalidate() { stale_ = true; }
  const Letterbox& letterbox() const { return lb_; }
  bool software() const { return software_; }
  // While set, frames are run but nothing is drawn (a loop catching up).
  void setSkipDrawing(bool skip) { skip_ = skip; }
  // The colour outside the picture and behind it.
  void setClearColor(Color c) { clear_ = c; }

  // Offscreen only: the pixels drawn so far, all queued drawing done.
  SDL_Surface* surface();
  SDL_Renderer* renderer() const { return renderer_; }

  // The outlined text as it is baked for the cache, at the current scale: the
  // text drawn at every offset in the outline colour and once in the fill
  // colour on top, into a transparent surface. `originX/Y` say where the text's
  // own top-left lies in it.
  SurfacePtr bakeOutlinedText(std::string_view text, int font, int width, Color fill, Color outline,
                              int& originX, int& originY);

  struct Stats {
    long spriteHits = 0, spriteMisses = 0;
    long textHits = 0, textMisses = 0;
    long rasterisations = 0;
    long framesShown = 0,
         framesUnchanged = 0;  // a window's frames put on screen or left as they were
  };
  Stats stats() const;
  void clearCaches();

 private:
  struct Cached {
    TexturePtr texture;
    int w = 0, h = 0;                  // texture pixels
    float logicalW = 0, logicalH = 0;  // text block size at the logical resolution
    int margin = 0;                    // pixels around the text block (an outline's reach)
  };
  struct Raster {
    SurfacePtr surface;  // ARGB8888, not premultiplied; null when the art failed to load
  };

  // One call of a frame, with the draw state it used.
  struct DrawCall {
    enum class Kind { Sprite, Rect, Text, Outlined } kind = Kind::Sprite;
    std::string str;    // the sprite's name or the text
    SpriteDraw sprite;  // its name is `str`
    Rect rect;
    Color color, outline;
    float alpha = 1, lineSep = -1, wrapWidth = -1;
    int font = 0, width = 0;
    HAlign h = HAlign::Left;
    VAlign v = VAlign::Top;
    bool operator==(const DrawCall& o) const;
  };

  SdlCanvas(SDL_Renderer* renderer, SurfacePtr target, const SpriteCatalog& sprites);
  void init();
  void clearNow();
  void drawSpriteNow(const SpriteDraw& d);
  void fillRectNow(const Rect& r, Color c, float alpha);
  void drawTextNow(float x, float y, std::string_view text, float lineSep, float wrapWidth);
  void drawOutlinedTextNow(float x, float y, std::string_view text, int width, Color fill,
                           Color outline);
  DrawCall& record(DrawCall::Kind kind, std::string_view str);
  void replay(const DrawCall& c);
  TTF_Font* fontFor(int id);
  SDL_Surface* raster(std::string_view name, int frame, int pw, int ph);
  SurfacePtr rasterise(const std::vector<char>& svg, float width, float height, int pw, int ph);
  Cached* spriteTexture(std::string_view name, int frame, int pw, int ph, Color tint,
                        int alphaStep);
  Cached* textTexture(std::string_view text, int font, Color color, int alphaStep, float lineSep,
                      float wrapWidth);
  Cached* outlinedTexture(std::string_view text, int font, int width, Color fill, Color outline,
                          int alphaStep);
  // The text's coverage block: lines laid out and aligned, colour `color`.
  SurfacePtr renderBlock(std::string_view text, int font, Color color, float lineSep,
                         float wrapWidth, float& logicalW, float& logicalH);
  TexturePtr upload(SDL_Surface* s);
  void place(const Cached& c, float x, float y, int margin);
  int alphaStep(float alpha) const;

  SDL_Renderer* renderer_ = nullptr;
  bool ownsRenderer_ = false;
  SurfacePtr target_;
  const SpriteCatalog& sprites_;
  bool software_ = false;
  bool skip_ = false;
  Color clear_{0, 0, 0};
  bool retained_ = false;  // a window's canvas: frames are compared before they are drawn
  bool stale_ = true;
  std::vector<DrawCall> frame_, shown_;
  long framesShown_ = 0, framesUnchanged_ = 0;
  Letterbox lb_;
  std::string fontFile_;
  std::map<int, FontPtr> fonts_;

  DiskCache art_{"", ""};
  LruCache<Raster> rasters_;
  LruCache<Cached> spriteTextures_;
  LruCache<Cached> textTextures_;
  long rasterisations_ = 0;
};

// The system's DejaVu Sans (bold or regular) as fontconfig finds it.
std::string findFontFile(bool bold);

}  // namespace platform
