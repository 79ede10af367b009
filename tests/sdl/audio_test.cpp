#include <gtest/gtest.h>

#include "platform/sdl/sdl_audio.h"
#include "tests/sdl/sdl_env.h"

namespace {

// A machine without any audio device: SDL finds no driver to open.
TEST(SilentAudio, AnswersAsIfTheSoundsWereHeard) {
  sdltest::headless("no-such-audio-driver");
  platform::SdlAudio audio;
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
  platform::SdlAudio audio;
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

}  // namespace
