// synth_wav: writes every sound of the game to <dir>/<name>.wav so it can be
// listened to, and reports how long each took to make.
//
//   synth_wav [dir] [--rate HZ] [--only NAME]

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "game/audio/sonidos.h"

namespace {

// Splits the value by shifting, low byte first, so the file is little-endian as WAV requires
// whatever the host's byte order.
void put16(std::ofstream& f, std::uint16_t v) {
  char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  f.write(b, 2);
}
void put32(std::ofstream& f, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    char c = static_cast<char>((v >> (8 * i)) & 0xFF);
    f.write(&c, 1);
  }
}

// Writes a 44-byte header followed by 16-bit PCM samples. Returns false if the file cannot be
// opened or the stream has failed by the last write.
bool writeWav(const std::filesystem::path& path, const platform::Pcm& pcm) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
  const auto channels = static_cast<std::uint16_t>(pcm.channels);
  const auto rate = static_cast<std::uint32_t>(pcm.sampleRate);
  f.write("RIFF", 4);
  // The RIFF size leaves out the first 8 bytes of the file, hence 44 - 8 = 36 plus the data. One
  // second of mono at 44100 Hz has 88200 data bytes, so 88236 is stored.
  put32(f, 36 + dataBytes);
  f.write("WAVEfmt ", 8);
  put32(f, 16);
  put16(f, 1);  // PCM
  put16(f, channels);
  put32(f, rate);
  // Bytes per second: stereo at 44100 Hz gives 44100 * 2 * 2 = 176400. The next field is the size
  // of one sample across all channels, 4 bytes in that case.
  put32(f, rate * channels * 2);
  put16(f, static_cast<std::uint16_t>(channels * 2));
  put16(f, 16);
  f.write("data", 4);
  put32(f, dataBytes);
  std::string data(dataBytes, '\0');
  for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
    // Going through unsigned keeps the two's complement bits: -2 becomes 0xFFFE and is stored as
    // FE FF.
    auto v = static_cast<std::uint16_t>(pcm.samples[i]);
    data[2 * i] = static_cast<char>(v & 0xFF);
    data[2 * i + 1] = static_cast<char>(v >> 8);
  }
  f.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path dir = "synth_wav_out";
  int rate = 44100;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--rate" && i + 1 < argc) {
      rate = std::atoi(argv[++i]);
    } else if (a == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (a == "-h" || a == "--help") {
      std::cout << "usage: synth_wav [dir] [--rate HZ] [--only NAME]\n";
      return 0;
    } else {
      dir = a;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::cerr << "synth_wav: cannot create " << dir << ": " << ec.message() << "\n";
    return 1;
  }

  double totalMs = 0.0;
  for (const std::string& name : platform::soundNames(game::sonidos())) {
    if (!only.empty() && name != only) continue;
    auto t0 = std::chrono::steady_clock::now();
    platform::Pcm pcm;
    try {
      pcm = platform::synthesize(game::sonidos(), name, rate);
    } catch (const std::exception& e) {
      std::cerr << "synth_wav: " << name << ": " << e.what() << "\n";
      return 1;
    }
    // The clock is read before the peak scan and the file write, so the figure covers synthesis
    // alone.
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    totalMs += ms;
    int peak = 0;
    // Widening to int first lets -32768 become 32768, which a 16-bit value cannot hold.
    for (std::int16_t s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // The sample count covers all channels together, so 88200 stereo samples at 44100 Hz last one
    // second.
    double seconds = static_cast<double>(pcm.samples.size()) / pcm.channels / pcm.sampleRate;
    auto path = dir / (name + ".wav");
    if (!writeWav(path, pcm)) {
      std::cerr << "synth_wav: cannot write " << path << "\n";
      return 1;
    }
    // A peak of 16384 prints as about -6.02 dBFS. Silence prints -999 because the logarithm of
    // zero is not finite.
    std::printf("%-16s %7.3f s  peak %6.2f dBFS  %7.1f ms  %s\n", name.c_str(), seconds,
                peak > 0 ? 20.0 * std::log10(peak / 32767.0) : -999.0, ms, path.string().c_str());
  }
  std::printf("total synthesis time: %.1f ms\n", totalMs);
  return 0;
}
