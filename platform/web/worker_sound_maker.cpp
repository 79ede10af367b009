#include "platform/web/worker_sound_maker.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

// The page maps the worker's plain name to its hashed one (as for the module's
// own files); a page without the map serves it under the plain name.
// What follows is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(char*, cartas_synth_worker_url, (), {
  const url = Module.locateFile ? Module.locateFile("cartasfc-synth.js", "") : "cartasfc-synth.js";
  return stringToNewUTF8(url);
});
// clang-format on

// A worker whose script is missing or throws says so only to its own "error"
// listeners; the runtime's wrapper has none.
// What follows is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, cartas_synth_worker_watch, (int id, void* maker), {
  const info = Browser.workers[id];
  if (!info) return;
  info.worker.addEventListener("error", (e) => {
    e.preventDefault();
    console.error("cartasfc: the synth worker failed (" + (e.message || "its script did not load") +
                  "); the game plays without sound");
    _cartas_synth_worker_failed(maker);
  });
});
// clang-format on

}  // namespace

std::string WorkerSoundMaker::scriptUrl() {
  char* url = cartas_synth_worker_url();
  std::string out(url);
  free(url);
  return out;
}

WorkerSoundMaker::WorkerSoundMaker(const std::string& scriptUrl) {
  worker_ = emscripten_create_worker(scriptUrl.c_str());
  if (worker_ >= 0) cartas_synth_worker_watch(worker_, this);
}

void WorkerSoundMaker::failed() {
  if (worker_ < 0) return;
  emscripten_destroy_worker(worker_);
  worker_ = -1;
  std::map<int, Call> gone;
  gone.swap(waiting_);
  for (auto& [id, call] : gone) call.done(std::nullopt);
}

WorkerSoundMaker::~WorkerSoundMaker() {
  // The runtime drops the answers still on their way.
  if (worker_ >= 0) emscripten_destroy_worker(worker_);
}

bool WorkerSoundMaker::make(const std::string& name, int rate, Done done) {
  if (worker_ < 0) return false;
  const int id = next_++;
  Call& call = waiting_.emplace(id, Call{this, id, std::move(done)}).first->second;
  // The request is the name and the rate, "musica1@44100"; the answer the samples.
  std::string request = name + "@" + std::to_string(rate);
  emscripten_call_worker(worker_, "cartas_make_sound", request.data(),
                         static_cast<int>(request.size()), &WorkerSoundMaker::answered, &call);
  return true;
}

void WorkerSoundMaker::answered(char* data, int size, void* arg) {
  const auto* call = static_cast<const Call*>(arg);
  WorkerSoundMaker* self = call->maker;
  auto it = self->waiting_.find(call->id);
  if (it == self->waiting_.end()) return;
  Done done = std::move(it->second.done);
  self->waiting_.erase(it);
  if (!data || size <= 0) {
    done(std::nullopt);
    return;
  }
  // The runtime reuses its buffer for the next answer: the samples are copied out.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
  done(std::vector<std::uint8_t>(bytes, bytes + size));
}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void cartas_synth_worker_failed(void* maker) {
  static_cast<platform::WorkerSoundMaker*>(maker)->failed();
}
