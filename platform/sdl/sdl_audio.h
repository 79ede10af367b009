#pragma once
#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <SDL_mixer.h>

#include "platform/audio.h"

namespace platform {

// Sounds through SDL_mixer, every one synthesised once at start-up. Where the
// machine has no audio device the same calls run silently and isPlaying still
// answers as if the sounds were heard: a loop plays until stopped, a one-shot
// for its own length.
class SdlAudio : public Audio {
 public:
  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void play(std::string_view sound, bool loop = false) override;
  void stopAll() override;
  bool isPlaying(std::string_view sound) const override;

  bool silent() const { return !open_; }
  // Sounds known by name (everything the synth makes).
  std::vector<std::string> names() const;

 private:
  struct Sound {
    std::vector<Uint8> pcm;  // owned: Mix_QuickLoad_RAW only borrows it
    Mix_Chunk* chunk = nullptr;
    double seconds = 0;
  };
  static bool isMusic(std::string_view name);
  void load();

  bool subsystem_ = false;
  bool open_ = false;
  std::map<std::string, Sound, std::less<>> sounds_;
  // The silent stand-in's idea of what is sounding: name -> end time (max for loops).
  std::map<std::string, std::chrono::steady_clock::time_point, std::less<>> virtualPlaying_;
};

}  // namespace platform
