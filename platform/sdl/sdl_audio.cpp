#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <exception>

#ifdef CARTAS_HAVE_SYNTH
#include "platform/synth/synth.h"
#endif

namespace platform {

namespace {
constexpr int kRate = 44100;
constexpr int kMusicChannel = 0;  // reserved: the two music loops take turns on it
constexpr int kChannels = 16;
// The loops are mastered as loud as the effects; under them at about half
// level the chimes, clinks and the whistle still stand out.
constexpr int kMusicVolume = MIX_MAX_VOLUME * 11 / 20;
}  // namespace

bool SdlAudio::isMusic(std::string_view name) { return name == "musica1" || name == "musicaJuego"; }

SdlAudio::SdlAudio() {
  subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  // No conversions allowed: SDL adapts the device to our format, so the
  // synthesised samples can be handed over as they are.
  if (subsystem_ && Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 2048, nullptr, 0) == 0) {
    open_ = true;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);
    Mix_Volume(kMusicChannel, kMusicVolume);
  } else {
    std::fprintf(stderr, "cartasfc: no audio device (%s), playing silently\n", SDL_GetError());
  }
  load();
}

SdlAudio::~SdlAudio() {
  if (open_) {
    Mix_HaltChannel(-1);
    for (auto& [name, s] : sounds_)
      if (s.chunk) Mix_FreeChunk(s.chunk);
    Mix_CloseAudio();
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::load() {
#ifdef CARTAS_HAVE_SYNTH
  for (const std::string& name : soundNames()) {
    Sound s;
    if (!open_ && isMusic(name)) {
      // Nobody hears it and a loop has no length to keep: spare the synthesis.
      sounds_.emplace(name, std::move(s));
      continue;
    }
    try {
      Pcm pcm = synthesize(name, kRate);
      int ch = pcm.channels > 0 ? pcm.channels : 1;
      std::size_t frames = pcm.samples.size() / static_cast<std::size_t>(ch);
      s.seconds = static_cast<double>(frames) / pcm.sampleRate;
      if (open_) {
        // The device is stereo 16-bit at kRate; a mono sound goes to both sides.
        std::vector<std::int16_t> stereo;
        stereo.reserve(frames * 2);
        for (std::size_t i = 0; i < frames; ++i) {
          std::int16_t l = pcm.samples[i * ch];
          std::int16_t r = ch > 1 ? pcm.samples[i * ch + 1] : l;
          stereo.push_back(l);
          stereo.push_back(r);
        }
        s.pcm.resize(stereo.size() * sizeof(std::int16_t));
        std::memcpy(s.pcm.data(), stereo.data(), s.pcm.size());
        s.chunk = Mix_QuickLoad_RAW(s.pcm.data(), static_cast<Uint32>(s.pcm.size()));
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "cartasfc: sound %s: %s\n", name.c_str(), e.what());
      continue;
    }
    sounds_.emplace(name, std::move(s));
  }
#endif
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
  if (!open_) {
    if (music)
      for (auto v = virtualPlaying_.begin(); v != virtualPlaying_.end();)
        v = isMusic(v->first) ? virtualPlaying_.erase(v) : std::next(v);
    auto end = loop ? std::chrono::steady_clock::time_point::max()
                    : std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(it->second.seconds));
    virtualPlaying_[std::string(sound)] = end;
    return;
  }
  if (!it->second.chunk) return;
  Mix_PlayChannel(music ? kMusicChannel : -1, it->second.chunk, loop ? -1 : 0);
}

void SdlAudio::stopAll() {
  virtualPlaying_.clear();
  if (open_) Mix_HaltChannel(-1);
}

bool SdlAudio::isPlaying(std::string_view sound) const {
  if (!open_) {
    auto v = virtualPlaying_.find(sound);
    return v != virtualPlaying_.end() && std::chrono::steady_clock::now() < v->second;
  }
  auto it = sounds_.find(sound);
  if (it == sounds_.end() || !it->second.chunk) return false;
  for (int ch = 0; ch < kChannels; ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch) == it->second.chunk) return true;
  return false;
}

}  // namespace platform
