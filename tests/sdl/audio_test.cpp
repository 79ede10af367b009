#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "game/audio/sonidos.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/synth/synth.h"
#include "tests/sdl/sdl_env.h"

namespace {

// A machine without any audio device: SDL finds no driver to open.
TEST(SilentAudio, AnswersAsIfTheSoundsWereHeard) {
  sdltest::headless("no-such-audio-driver");
  platform::SdlAudio audio(game::sonidos());
  EXPECT_TRUE(audio.silent());
  ASSERT_FALSE(audio.names().empty());

  audio.play("musica1", true);
  audio.play("sonidoBien");
  EXPECT_TRUE(audio.isPlaying("musica1"));
  EXPECT_TRUE(audio.isPlaying("sonidoBien"));
  EXPECT_FALSE(audio.isPlaying("sonidoPitido"));

  // One music at a time: the match tune takes over from the menu's.
  audio.play("musicaJuego", true);
  EXPECT_TRUE(audio.isPlaying("musicaJuego"));
  EXPECT_FALSE(audio.isPlaying("musica1"));

  audio.stopAll();
  EXPECT_FALSE(audio.isPlaying("musicaJuego"));
  EXPECT_FALSE(audio.isPlaying("sonidoBien"));

  audio.play("noSuchSound");
  EXPECT_FALSE(audio.isPlaying("noSuchSound"));
}

// SDL's dummy driver opens like a real device: the mixer path itself runs.
TEST(MixerAudio, PlaysLoopsAndStops) {
  sdltest::headless("dummy");
  platform::SdlAudio audio(game::sonidos());
  if (audio.silent()) GTEST_SKIP() << "SDL's dummy audio driver did not open";
  audio.play("musica1", true);
  EXPECT_TRUE(audio.isPlaying("musica1"));
  audio.play("musicaJuego", true);
  EXPECT_TRUE(audio.isPlaying("musicaJuego"));
  EXPECT_FALSE(audio.isPlaying("musica1"));
  audio.play("celebracion");
  EXPECT_TRUE(audio.isPlaying("celebracion"));
  audio.stopAll();
  EXPECT_FALSE(audio.isPlaying("musicaJuego"));
  EXPECT_FALSE(audio.isPlaying("celebracion"));
}

// Sounds are made off the frame loop; the frame loop hands them over.
void waitUntilMade(platform::SdlAudio& audio) {
  const Uint64 until = SDL_GetTicks64() + 60000;
  while (audio.loading() && SDL_GetTicks64() < until) {
    audio.tick();
    SDL_Delay(2);
  }
  ASSERT_FALSE(audio.loading());
}

TEST(MixerAudio, MusicAskedForWhileStillBeingMadeStartsOnceMadeUnlessStoppedFirst) {
  sdltest::headless("dummy");
  {
    platform::SdlAudio audio(game::sonidos());
    if (audio.silent()) GTEST_SKIP() << "SDL's dummy audio driver did not open";
    audio.play("musica1", true);
    EXPECT_TRUE(audio.isPlaying("musica1"));
    waitUntilMade(audio);
    EXPECT_TRUE(audio.isPlaying("musica1"));
    EXPECT_EQ(Mix_Playing(0), 1);  // the music channel
  }
  {
    platform::SdlAudio audio(game::sonidos());
    audio.play("musica1", true);
    audio.play("sonidoBien");
    audio.stopAll();
    waitUntilMade(audio);
    EXPECT_FALSE(audio.isPlaying("musica1"));
    EXPECT_EQ(Mix_Playing(-1), 0);
  }
}

// What reaches the mixer for a one-shot: the synth's samples, as they are.
std::vector<Uint8> heard(platform::SdlAudio& audio, const char* sound) {
  audio.play(sound);
  for (int ch = 1; ch < 16; ++ch)
    if (Mix_Playing(ch))
      if (Mix_Chunk* c = Mix_GetChunk(ch)) return std::vector<Uint8>(c->abuf, c->abuf + c->alen);
  return {};
}

TEST(MixerAudio, SoundsKeptOnDiskAreTheSynthsOwnAndADamagedCopyIsMadeAgain) {
  sdltest::headless("dummy");
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("cartas-sounds-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  const platform::Pcm pcm = platform::synthesize(game::sonidos(), "sonidoBien", 44100);
  ASSERT_EQ(pcm.channels, 2);
  std::vector<Uint8> expected(pcm.samples.size() * 2);
  std::memcpy(expected.data(), pcm.samples.data(), expected.size());

  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run == 0 ? "made" : run == 1 ? "read back" : "damaged, made again");
    platform::SdlAudio audio(game::sonidos(), folder.string());
    if (audio.silent()) GTEST_SKIP() << "SDL's dummy audio driver did not open";
    waitUntilMade(audio);
    EXPECT_EQ(heard(audio, "sonidoBien"), expected);
    audio.stopAll();
    if (run == 1)
      for (const auto& e : std::filesystem::directory_iterator(folder)) {
        std::fstream f(e.path(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(std::filesystem::file_size(e.path()) / 2));
        f.put('\x11');
        f.put('\x22');
      }
  }
  std::filesystem::remove_all(folder);
}

// A maker that keeps its calls until the test answers them, as a browser's
// worker does until its synth is done; or one that takes nothing at all.
struct HeldMaker : platform::SoundMaker {
  bool takes = true;
  std::vector<std::string>* asked;
  std::map<std::string, Done>* held;
  HeldMaker(std::vector<std::string>& a, std::map<std::string, Done>& h) : asked(&a), held(&h) {}
  bool make(const std::string& name, int rate, Done done) override {
    if (!takes) return false;
    EXPECT_EQ(rate, 44100);
    asked->push_back(name);
    (*held)[name] = std::move(done);
    return true;
  }
};

TEST(MixerAudio, SoundsMadeElsewhereStartWhenTheyArriveAndOneThatFailedIsGone) {
  sdltest::headless("dummy");
  std::vector<std::string> asked;
  std::map<std::string, platform::SoundMaker::Done> held;
  // As in a browser: the device opens on the first tick, after the first frame.
  platform::SdlAudio audio(game::sonidos(), "", std::make_unique<HeldMaker>(asked, held), true);
  EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(asked.size(), audio.names().size());  // the music too, though no device was open yet
  EXPECT_EQ(asked.front(), "musica1");            // the menu plays it the moment it opens
  EXPECT_EQ(asked.back(), "musicaJuego");

  audio.play("musica1", true);
  audio.tick();
  if (audio.silent()) GTEST_SKIP() << "SDL's dummy audio driver did not open";
  EXPECT_TRUE(audio.isPlaying("musica1"));
  EXPECT_EQ(Mix_Playing(0), 0);  // nothing to play yet, and the loop made nothing itself
  held["musica1"](platform::stereo16Bytes(platform::synthesize(game::sonidos(), "musica1", 44100)));
  audio.tick();
  EXPECT_EQ(Mix_Playing(0), 1);

  held["sonidoBien"](std::nullopt);
  const platform::Pcm pcm = platform::synthesize(game::sonidos(), "sonidoPitido", 44100);
  held["sonidoPitido"](platform::stereo16Bytes(pcm));
  audio.tick();
  EXPECT_EQ(heard(audio, "sonidoPitido"), platform::stereo16Bytes(pcm));
  audio.play("sonidoBien");
  EXPECT_FALSE(audio.isPlaying("sonidoBien"));
  const auto names = audio.names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "sonidoBien"), 0);

  EXPECT_TRUE(audio.loading());
  for (auto& [name, done] : held)
    if (name != "musica1" && name != "sonidoBien" && name != "sonidoPitido")
      done(std::vector<std::uint8_t>(400, 0));
  audio.tick();
  EXPECT_FALSE(audio.loading());
}

TEST(MixerAudio, WhatTheMakerCannotTakeIsMadeOnTheLoopOneSoundPerTick) {
  sdltest::headless("dummy");
  std::vector<std::string> asked;
  std::map<std::string, platform::SoundMaker::Done> held;
  auto maker = std::make_unique<HeldMaker>(asked, held);
  maker->takes = false;
  platform::SdlAudio audio(game::sonidos(), "", std::move(maker));
  if (audio.silent()) GTEST_SKIP() << "SDL's dummy audio driver did not open";
  const std::size_t all = audio.names().size();
  std::size_t ticks = 0;
  while (audio.loading() && ticks <= all) {
    audio.tick();
    ++ticks;
  }
  EXPECT_EQ(ticks, all);
  EXPECT_FALSE(audio.loading());
  const platform::Pcm pcm = platform::synthesize(game::sonidos(), "sonidoBien", 44100);
  EXPECT_EQ(heard(audio, "sonidoBien"), platform::stereo16Bytes(pcm));
}

}  // namespace
