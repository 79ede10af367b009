// What a frame costs on SDL's software renderer, the slowest the game runs
// on: the real main menu and a screen of card faces, each against a baseline
// that clears and copies the very same images untinted and draws no text.
// Tints and outlined texts are cached as textures of their own, so a frame
// should cost little more than its plain copies.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <vector>

#include "game/shell/salas.h"
#include "tools/screenshot/scenarios.h"

namespace {

using headless::Game;

// The totals are reported as they stand, neither divided by the iterations nor reduced by what the
// warm-up frames added.
void counters(benchmark::State& state, const platform::SdlCanvas& c) {
  auto s = c.stats();
  state.counters["sprite_hits"] = static_cast<double>(s.spriteHits);
  state.counters["sprite_misses"] = static_cast<double>(s.spriteMisses);
  state.counters["text_hits"] = static_cast<double>(s.textHits);
  state.counters["text_misses"] = static_cast<double>(s.textMisses);
}

// The images a frame drew, copied again plain: no tint, full opacity, no text.
void plainCopies(Game& g, const std::vector<headless::TeeCanvas::Sprite>& images) {
  // Draws on screen directly rather than through the recording canvas, so replaying never adds to
  // a recording.
  g.screen->beginFrame();
  for (const auto& s : images) {
    platform::SpriteDraw d = s.draw;
    d.sprite = s.sprite;
    d.tint = platform::kWhite;
    d.alpha = 1;
    g.screen->drawSprite(d);
  }
  g.screen->endFrame();
}

// Runs one frame with recording on and returns a copy of the list, so later drawing cannot change
// the images a baseline replays.
std::vector<headless::TeeCanvas::Sprite> record(Game& g, const std::function<void()>& frame) {
  g.canvas.recording = true;
  frame();
  g.canvas.recording = false;
  return g.canvas.sprites;
}

// The scenario must be prepared before the room is entered. The ten frames then run outside any
// timing, so the work of the first frames is not measured.
std::unique_ptr<Game> menu() {
  auto g = std::make_unique<Game>();
  headless::findScenario("menu")->prepare(*g);
  g->enter(game::r_menu);
  g->frames(10);
  return g;
}

// Goes through g.canvas, not g.screen, so that record can capture the same frame for the baseline.
void drawCards(Game& g) {
  g.canvas.beginFrame();
  platform::SpriteDraw bg;
  bg.sprite = "Spr_fondoPartido";
  bg.x = 512;
  bg.y = 384;
  g.canvas.drawSprite(bg);
  headless::drawTwentyTwoCards(g.canvas);
  g.canvas.endFrame();
}

void BM_MenuFrame(benchmark::State& state) {
  auto g = menu();
  for (auto _ : state) g->engine.frame();
  counters(state, *g->screen);
}

void BM_MenuBaseline(benchmark::State& state) {
  auto g = menu();
  auto images = record(*g, [&] { g->engine.frame(); });
  // One untimed replay first: the plain form of an image that the real frame drew tinted or faded
  // may not be cached yet, and making it would otherwise count as copying time.
  plainCopies(*g, images);
  for (auto _ : state) plainCopies(*g, images);
  state.counters["images"] = static_cast<double>(images.size());
}

void BM_CardsFrame(benchmark::State& state) {
  Game g;
  // Fills the caches, so the loop measures repeated frames and not the first rasterising.
  drawCards(g);
  for (auto _ : state) drawCards(g);
  counters(state, *g.screen);
}

void BM_CardsBaseline(benchmark::State& state) {
  Game g;
  drawCards(g);
  auto images = record(g, [&] { drawCards(g); });
  plainCopies(g, images);
  for (auto _ : state) plainCopies(g, images);
  state.counters["images"] = static_cast<double>(images.size());
}

// The order matters: prepare sets the scenario up before the room exists, and afterEnter works on
// the room once it has been entered.
std::unique_ptr<Game> match() {
  auto g = std::make_unique<Game>();
  const headless::Scenario* s = headless::findScenario("match");
  s->prepare(*g);
  g->enter(game::r_juegoCartas);
  s->afterEnter(*g);
  g->frames(120);  // snow falling at its steady amount
  return g;
}

void BM_MatchFrame(benchmark::State& state) {
  auto g = match();
  for (auto _ : state) g->engine.frame();
  counters(state, *g->screen);
  // The particle count after the last iteration, a hint of how much snow the timed frames carried.
  state.counters["particles"] = static_cast<double>(g->effects.particles().size());
}

void BM_MatchBaseline(benchmark::State& state) {
  auto g = match();
  // Captures a single moment, so the baseline copies the same images at the same places each time,
  // while BM_MatchFrame goes on running the match.
  auto images = record(*g, [&] { g->engine.frame(); });
  plainCopies(*g, images);
  for (auto _ : state) plainCopies(*g, images);
  state.counters["images"] = static_cast<double>(images.size());
}

// Why variants are cached rather than modulated at each copy: 22 card-sized
// images at half opacity, and 22 shirts tinted, both ways.
struct Direct {
  // Owns the renderer that texture belongs to. The destructor body runs before members are
  // destroyed, so the texture goes while its renderer still exists.
  Game g;
  SDL_Texture* texture = nullptr;
  explicit Direct(const char* sprite) {
    const auto& info = g.sprites.info(sprite);
    SDL_RWops* rw = SDL_RWFromFile(g.sprites.framePath(sprite, 0).c_str(), "rb");
    // Rasterised at the catalog's size, so no copy needs scaling. This call does not close the
    // stream, which is why SDL_RWclose follows.
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, int(info.width), int(info.height));
    SDL_RWclose(rw);
    texture = SDL_CreateTextureFromSurface(g.screen->renderer(), s);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The texture holds its own pixels by now, so the surface can go.
    SDL_FreeSurface(s);
  }
  ~Direct() { SDL_DestroyTexture(texture); }
  void frame(Uint8 alphaMod, platform::Color colorMod) {
    g.screen->beginFrame();
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    for (int i = 0; i < 22; ++i) {
      // Set again for each of the 22 copies, though the values do not change, to stand for a
      // renderer that modulates at every draw.
      SDL_SetTextureAlphaMod(texture, alphaMod);
      SDL_SetTextureColorMod(texture, colorMod.r, colorMod.g, colorMod.b);
      // A grid of 40 pixel steps across and five rows: image 7 lands at x 290, y 220.
      SDL_Rect dst{10 + 40 * i, 200 + 10 * (i % 5), w, h};
      SDL_RenderCopy(g.screen->renderer(), texture, nullptr, &dst);
    }
    g.screen->endFrame();
  }
};

// The counterpart of Direct::frame: the same 22 images on the same grid, but alpha and tint travel
// in the SpriteDraw, so the canvas can serve a cached variant.
void cachedFrame(Game& g, const char* sprite, float alpha, platform::Color tint) {
  g.screen->beginFrame();
  const auto& info = g.sprites.info(sprite);
  for (int i = 0; i < 22; ++i) {
    platform::SpriteDraw d;
    d.sprite = sprite;
    // Half the size is added so that a sprite placed by its centre covers the same rectangle as in
    // Direct::frame, whose positions are top left corners.
    d.x = 10 + 40 * i + info.width / 2;
    d.y = 200 + 10 * (i % 5) + info.height / 2;
    d.alpha = alpha;
    d.tint = tint;
    g.screen->drawSprite(d);
  }
  g.screen->endFrame();
}

constexpr platform::Color kRed{225, 55, 55};

void BM_HalfOpacity_ModulatedEachCopy(benchmark::State& state) {
  Direct d("Spr_cartaReverso");
  // 128 of 255 is about 0.502, the nearest match for the 0.5 of the cached variant.
  for (auto _ : state) d.frame(128, platform::kWhite);
}
void BM_HalfOpacity_CachedVariant(benchmark::State& state) {
  Game g;
  // Makes the variant before timing starts, so the loop sees only its reuse.
  cachedFrame(g, "Spr_cartaReverso", 0.5f, platform::kWhite);
  for (auto _ : state) cachedFrame(g, "Spr_cartaReverso", 0.5f, platform::kWhite);
}
void BM_Tint_ModulatedEachCopy(benchmark::State& state) {
  Direct d("Spr_fondoCamiseta");
  for (auto _ : state) d.frame(255, kRed);
}
void BM_Tint_CachedVariant(benchmark::State& state) {
  Game g;
  cachedFrame(g, "Spr_fondoCamiseta", 1, kRed);
  for (auto _ : state) cachedFrame(g, "Spr_fondoCamiseta", 1, kRed);
}

// Benchmarks run in the order they are registered, which puts each frame next to its baseline in
// the report.
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardsFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardsBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HalfOpacity_ModulatedEachCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HalfOpacity_CachedVariant)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tint_ModulatedEachCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tint_CachedVariant)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!headless::initSdl()) return 1;
  benchmark::Initialize(&argc, argv);
  // Initialize has removed the flags it knows from argv, so whatever is left is a mistake and
  // stops the run before any measuring.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Each Game is local to its benchmark, so the windows and textures are gone before SDL shuts
  // down.
  SDL_Quit();
  return 0;
}
