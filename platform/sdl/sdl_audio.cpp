/*
 * Gets the samples of a sound set made a few at a time and plays them through SDL_mixer. The
 * constructor hands the names to a SoundMaker, a worker thread or the onLoop_ list; results gather
 * in made_ under madeMutex_, and tick() moves them into sounds_, so tick() must keep being called
 * for sounds to become ready. A play() that comes too early is remembered in waiting_ and started
 * on adoption. Without a device the same calls work against the clock: virtualPlaying_ holds when
 * each sound would have ended.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <exception>

// Browsers built without threads make the sounds elsewhere (see SoundMaker).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define CARTAS_AUDIO_WORKER 0
#else
#define CARTAS_AUDIO_WORKER 1
#endif

namespace platform {

namespace {
constexpr int kRate = 44100;
constexpr int kMusicChannel = 0;  // reserved: the two music loops take turns on it
constexpr int kChannels = 16;
// The loops are mastered as loud as the effects; under them at about half
// level the chimes, clinks and the whistle still stand out.
constexpr int kMusicVolume = MIX_MAX_VOLUME * 11 / 20;
constexpr std::size_t kBytesPerFrame = 4;  // stereo, 16-bit

// Joins the synth's mark and the set's, so that a change in either makes the cached files read as
// missing.
std::string fingerprint(const SoundSet& set) {
  return std::string(synthFingerprint()) + "+" + std::string(set.fingerprint);
}
}  // namespace

bool SdlAudio::isMusic(std::string_view name) const {
  for (const SoundRecipe& r : set_.sounds)
    if (r.name == name) return r.options.loop;
  return false;
}

SdlAudio::SdlAudio(const SoundSet& set, std::string cacheFolder, std::unique_ptr<SoundMaker> maker,
                   bool deviceLater)
    : set_(set),
      deviceLater_(deviceLater),
      cache_(std::move(cacheFolder), fingerprint(set)),
      maker_(std::move(maker)) {
  if (!deviceLater_) openDevice();
  // Set before the worker starts and left alone by openDevice(), because make() reads it on the
  // worker without a lock. A device still to come counts as audible, or its music would be
  // skipped.
  mayHear_ = open_ || deviceLater_;
  std::vector<std::string> names = order();
  // An entry that is not ready lets play() tell a sound still being made from an unknown name.
  for (const std::string& n : names) sounds_.emplace(n, Sound{});
  remaining_ = static_cast<int>(names.size());
  if (maker_) {
    for (const std::string& n : names) send(n);
    return;
  }
#if CARTAS_AUDIO_WORKER
  worker_ = std::thread([this, names] { work(names); });
#else
  onLoop_ = names;
#endif
}

void SdlAudio::openDevice() {
  // Cleared before the attempt, so a failed opening is not tried again on the next tick.
  deviceLater_ = false;
  subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  // No conversions allowed: SDL adapts the device to our format, so the
  // synthesised samples can be handed over as they are.
  if (subsystem_ && Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 2048, nullptr, 0) == 0) {
    open_ = true;
    Mix_AllocateChannels(kChannels);
    // Keeps channel 0 out of the choice when an effect asks for any free channel.
    Mix_ReserveChannels(1);
    Mix_Volume(kMusicChannel, kMusicVolume);
  } else {
    std::fprintf(stderr, "cartasfc: no audio device (%s), playing silently\n", SDL_GetError());
  }
}

void SdlAudio::send(const std::string& name) {
  if (!mayHear_ && isMusic(name)) {
    made_.push_back(Made{name, {}, 0, false});  // as make() would answer
    return;
  }
  auto done = [this, name](std::optional<std::vector<std::uint8_t>> pcm) {
    Made m;
    m.name = name;
    if (pcm) {
      // Whole frames over the rate: 176400 bytes are 44100 frames, or 1 second.
      m.seconds = static_cast<double>(pcm->size() / kBytesPerFrame) / kRate;
      m.pcm = std::move(*pcm);
    } else {
      std::fprintf(stderr, "cartasfc: sound %s could not be made\n", name.c_str());
      m.failed = true;
    }
    std::lock_guard<std::mutex> lock(madeMutex_);
    made_.push_back(std::move(m));
  };
  // A name the maker refuses is made by tick() instead.
  if (!maker_->make(name, kRate, std::move(done))) onLoop_.push_back(name);
}

SdlAudio::~SdlAudio() {
  // The maker goes first because its callbacks use this object's queue and mutex.
  maker_.reset();
  stopping_ = true;
  // The worker looks at stopping_ only between sounds, so this waits for the one in hand.
  if (worker_.joinable()) worker_.join();
  if (open_) {
    // Playback ends before the chunks and the sample buffers they point to are released.
    Mix_HaltChannel(-1);
    for (auto& [name, s] : sounds_)
      if (s.chunk) Mix_FreeChunk(s.chunk);
    Mix_CloseAudio();
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<std::string> SdlAudio::order() const { return soundNames(set_); }

// On the worker: no member but the cache (read-only) and the queue is touched.
SdlAudio::Made SdlAudio::make(const std::string& name) const {
  Made m;
  m.name = name;
  if (!mayHear_ && isMusic(name)) return m;  // nobody hears it and a loop has no length to keep
  // The rate is part of the key, as the same sound at another rate has other bytes.
  const std::string key = name + "@" + std::to_string(kRate);
  if (auto kept = cache_.read(key)) {
    m.pcm = std::move(*kept);
  } else {
    try {
      // The device is stereo 16-bit at kRate.
      m.pcm = stereo16Bytes(synthesize(set_, name, kRate));
      // The result is ignored: a sound that could not be cached still plays in this run.
      cache_.write(key, m.pcm.data(), m.pcm.size());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "cartasfc: sound %s: %s\n", name.c_str(), e.what());
      m.failed = true;
      return m;
    }
  }
  m.seconds = static_cast<double>(m.pcm.size() / kBytesPerFrame) / kRate;
  return m;
}

void SdlAudio::work(std::vector<std::string> names) {
  for (const std::string& n : names) {
    if (stopping_) return;
    // Made outside the lock, so tick() waits at most for a push, not for a synthesis.
    Made m = make(n);
    std::lock_guard<std::mutex> lock(madeMutex_);
    made_.push_back(std::move(m));
  }
}

void SdlAudio::tick() {
  if (deviceLater_) openDevice();
  if (remaining_ == 0) return;
  std::vector<Made> done;
  if (!onLoop_.empty()) {
    // One sound per pass, since this runs on the caller's thread and would hold up its frames.
    done.push_back(make(onLoop_.front()));
    onLoop_.erase(onLoop_.begin());
  }
  {
    std::lock_guard<std::mutex> lock(madeMutex_);
    for (Made& m : made_) done.push_back(std::move(m));
    made_.clear();
  }
  for (Made& m : done) {
    --remaining_;
    adopt(std::move(m));
  }
}

void SdlAudio::adopt(Made&& m) {
  auto it = sounds_.find(m.name);
  if (it == sounds_.end()) return;
  if (m.failed) {
    // As if the synth had never known it.
    waiting_.erase(m.name);
    sounds_.erase(it);
    return;
  }
  Sound& s = it->second;
  s.ready = true;
  s.seconds = m.seconds;
  // With no device the samples are dropped and only the length is kept.
  if (open_ && !m.pcm.empty()) {
    // The chunk does not copy the samples, so they must first be in the entry that outlives it.
    s.pcm = std::move(m.pcm);
    s.chunk = Mix_QuickLoad_RAW(s.pcm.data(), static_cast<Uint32>(s.pcm.size()));
  }
  auto w = waiting_.find(m.name);
  if (w == waiting_.end()) return;
  const bool loop = w->second;
  waiting_.erase(w);
  start(m.name, s, loop);
}

void SdlAudio::start(std::string_view name, Sound& s, bool loop) {
  const bool music = isMusic(name);
  if (!open_) {
    // A 1.5-second effect ends 1.5 seconds from now; a loop never does.
    auto end = loop ? std::chrono::steady_clock::time_point::max()
                    : std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(s.seconds));
    virtualPlaying_[std::string(name)] = end;
    return;
  }
  // -1 as the channel means any free unreserved one; as the loop count it means forever.
  if (s.chunk) Mix_PlayChannel(music ? kMusicChannel : -1, s.chunk, loop ? -1 : 0);
}

std::vector<std::string> SdlAudio::names() const {
  std::vector<std::string> out;
  for (const auto& [name, s] : sounds_) out.push_back(name);
  return out;
}

void SdlAudio::play(std::string_view sound, bool loop) {
  auto it = sounds_.find(sound);
  if (it == sounds_.end()) return;
  const bool music = isMusic(sound);
  loop = loop || music;
  if (music) {
    // One music at a time: the new one takes over at once, ready or not.
    for (auto w = waiting_.begin(); w != waiting_.end();)
      w = isMusic(w->first) ? waiting_.erase(w) : std::next(w);
    for (auto v = virtualPlaying_.begin(); v != virtualPlaying_.end();)
      v = isMusic(v->first) ? virtualPlaying_.erase(v) : std::next(v);
    if (open_) Mix_HaltChannel(kMusicChannel);
  }
  if (!it->second.ready) {
    // Repeated calls before the sound is ready only replace the flag, so it starts once.
    waiting_[std::string(sound)] = loop;
    return;
  }
  start(sound, it->second, loop);
}

void SdlAudio::stopAll() {
  // Otherwise a sound asked for earlier would start after the stop, once it was made.
  waiting_.clear();
  virtualPlaying_.clear();
  if (open_) Mix_HaltChannel(-1);
}

bool SdlAudio::isPlaying(std::string_view sound) const {
  // A sound still being made counts as playing, so a caller waiting for its end does not go on too
  // soon.
  if (waiting_.count(sound)) return true;
  if (!open_) {
    auto v = virtualPlaying_.find(sound);
    return v != virtualPlaying_.end() && std::chrono::steady_clock::now() < v->second;
  }
  auto it = sounds_.find(sound);
  if (it == sounds_.end() || !it->second.chunk) return false;
  // No channel numbers are kept, so the sound is found by its chunk; one match is enough even if
  // it plays on several channels.
  for (int ch = 0; ch < kChannels; ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch) == it->second.chunk) return true;
  return false;
}

}  // namespace platform
