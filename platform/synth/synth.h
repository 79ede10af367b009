#pragma once
// The game's sounds and its two music loops, synthesised in memory at
// start-up so the repository carries no recorded audio.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Pcm {
  int sampleRate = 44100;
  int channels = 2;
  std::vector<std::int16_t> samples;  // interleaved L, R
};

// Known names: "sonidoBien", "sonidoCarta", "sonidoDinero", "sonidoInvocar",
// "sonidoCansancio", "sonidoCuracion", "sonidoPitido", "celebracion",
// "musica1", "musicaJuego". The two music names are loops: playing them
// back to back is seamless. Throws std::invalid_argument for any other name
// or a sample rate outside 8000..192000. Deterministic (same name and rate,
// same samples), no shared state: safe to call from any thread.
Pcm synthesize(std::string_view name, int sampleRate = 44100);

std::vector<std::string> soundNames();

// The samples as a stereo 16-bit device takes them, in the machine's byte
// order (a mono sound on both sides): what the mixer plays, what the disk
// cache keeps and what the browser's synth worker answers with.
std::vector<std::uint8_t> stereo16Bytes(const Pcm& pcm);

// Changes whenever the synth's own code does (a hash of its sources, taken
// when the build is configured): sounds kept from another fingerprint are stale.
std::string_view synthFingerprint();

}  // namespace platform
