#pragma once
#include <map>
#include <string>

#include "platform/sdl/sound_maker.h"

namespace platform {

// Sounds made by the synth in a Web Worker of their own (the page's one thread
// draws the frames meanwhile). The worker is a second, small module built from
// the synth alone (app/web_synth_worker.cpp); it takes the calls one at a time
// in the order they were made. `scriptUrl` is where the page serves it.
class WorkerSoundMaker : public SoundMaker {
 public:
  explicit WorkerSoundMaker(const std::string& scriptUrl);
  ~WorkerSoundMaker() override;
  WorkerSoundMaker(const WorkerSoundMaker&) = delete;
  WorkerSoundMaker& operator=(const WorkerSoundMaker&) = delete;

  bool make(const std::string& name, int rate, Done done) override;

  // Where the page serves the worker's script (its name carries a hash).
  static std::string scriptUrl();

  // The worker is gone (its script did not load, or it broke): every sound
  // still asked for is answered as not made, and later ones are refused, so
  // the game plays on silently instead of waiting for sounds that never come.
  void failed();

 private:
  static void answered(char* data, int size, void* arg);

  struct Call {
    WorkerSoundMaker* maker;
    int id;
    Done done;
  };
  int worker_ = -1;
  int next_ = 0;
  std::map<int, Call>
      waiting_;  // by call; a map's entries stay put, so the runtime holds their address
};

}  // namespace platform
