#pragma once
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <SDL_mixer.h>

#include "platform/audio.h"
#include "platform/sdl/disk_cache.h"
#include "platform/sdl/sound_maker.h"
#include "platform/synth/synth.h"

namespace platform {

// Sounds through SDL_mixer, every one of the set synthesised by the synth.
// Where the machine has no audio device the same calls run silently and
// isPlaying still answers as if the sounds were heard: a loop plays until
// stopped, a one-shot for its own length. The loops are music: one at a time,
// on a channel of their own.
//
// The sounds are made off the frame loop, so the first frames do not wait for
// the music: a worker thread synthesises them in the set's order (or reads
// them back from the cache folder, where they are kept between runs, keyed by
// the synth's and the set's fingerprints) and tick() hands each one to
// the mixer as it is done. A sound asked for before it is ready starts as soon
// as it is, unless stopAll() came in between; until then it counts as playing.
// The worker shares nothing with the loop but the queue of finished sounds
// (the synth is pure), and it is joined on destruction. Given a maker (a
// browser's page has no threads: its maker is a Web Worker) the sounds are
// made there instead, in the same order, and not kept on disk; whatever the
// maker cannot take, and everything in a build without threads or maker, is
// made on the loop itself, one sound per tick.
class SdlAudio : public Audio {
 public:
  // `deviceLater`: the device opens in the first tick(), not here. A browser
  // takes a good part of a second to make its audio context, which stays mute
  // until the first touch anyway: the first frame need not wait for it.
  explicit SdlAudio(const SoundSet& set, std::string cacheFolder = "",
                    std::unique_ptr<SoundMaker> maker = nullptr, bool deviceLater = false);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void play(std::string_view sound, bool loop = false) override;
  void stopAll() override;
  bool isPlaying(std::string_view sound) const override;
  void tick() override;

  bool silent() const { return !open_ && !deviceLater_; }
  // True while some sound is still being made.
  bool loading() const { return remaining_ > 0; }
  // Sounds known by name (everything the synth makes).
  std::vector<std::string> names() const;

 private:
  struct Sound {
    bool ready = false;
    std::vector<Uint8> pcm;  // owned: Mix_QuickLoad_RAW only borrows it
    Mix_Chunk* chunk = nullptr;
    double seconds = 0;
  };
  struct Made {
    std::string name;
    std::vector<Uint8> pcm;  // stereo 16-bit at the device's rate, or empty
    double seconds = 0;
    bool failed = false;
  };
  bool isMusic(std::string_view name) const;
  // The order the sounds are made in: the set's.
  std::vector<std::string> order() const;
  Made make(const std::string& name) const;
  void work(std::vector<std::string> names);
  void send(const std::string& name);
  void adopt(Made&& m);
  void start(std::string_view name, Sound& s, bool loop);

  SoundSet set_;
  void openDevice();

  bool subsystem_ = false;
  bool open_ = false;
  bool deviceLater_ = false;  // until the first tick
  bool mayHear_ = false;      // set before any sound is made, never changed
  DiskCache cache_;
  std::map<std::string, Sound, std::less<>> sounds_;
  std::map<std::string, bool, std::less<>> waiting_;  // asked for before ready -> loop
  // The silent stand-in's idea of what is sounding: name -> end time (max for loops).
  std::map<std::string, std::chrono::steady_clock::time_point, std::less<>> virtualPlaying_;

  std::mutex madeMutex_;
  std::vector<Made> made_;  // finished by the worker, not yet adopted
  std::atomic<int> remaining_{0};
  std::atomic<bool> stopping_{false};
  std::thread worker_;
  std::vector<std::string> onLoop_;  // still to be made by tick(), in order
  // Last, so it goes first: no answer can arrive at a half-destroyed audio.
  std::unique_ptr<SoundMaker> maker_;
};

}  // namespace platform
