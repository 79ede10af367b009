/*
 * Stores blocks of bytes as files in one folder, one file per key, each behind a header that lets
 * a later run judge whether to believe it. write() builds the header, puts header and data in a
 * temporary file, renames that over the final name and then lets trim() bring the folder back to
 * its limit. read() checks the same header fields in turn and answers nullopt at the first
 * mismatch, so a caller sees one kind of miss. The object holds only its settings; the shared
 * state is the folder itself.
 */
#include "platform/sdl/disk_cache.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'C', 'F', 'C', 'C', 'A', 'C', 'H', '1'};

struct Header {
  char magic[8];
  unsigned char fingerprint[32];  // the maker's, cut or zero-padded
  unsigned long long size;
  unsigned long crc;
};

// Byte i lands in slot i % 32: in a 40-character fingerprint, character 32 is XORed into slot 0. A
// shorter one leaves the tail zero.
void fingerprintBytes(const std::string& fp, unsigned char out[32]) {
  std::memset(out, 0, 32);
  // Longer fingerprints fold in, so no part of them is ignored.
  for (std::size_t i = 0; i < fp.size(); ++i) out[i % 32] ^= static_cast<unsigned char>(fp[i]);
}

unsigned long crcOf(const unsigned char* data, std::size_t size) {
  uLong crc = crc32(0L, Z_NULL, 0);
  while (size > 0) {
    // zlib takes the length as a uInt, which may be narrower than size_t, so big blocks go in
    // pieces of at most 1 GiB.
    const uInt n = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
    crc = crc32(crc, data, n);
    data += n;
    size -= n;
  }
  return crc;
}

bool validKey(std::string_view key) {
  if (key.empty() || key.size() > 200) return false;
  return std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::strchr("._-@#", c) != nullptr;
  });
}

}  // namespace

// The result can be passed as the next call's seed: hashing "a", then "b" with that seed, equals
// hashing "ab". Size 0 returns the seed unchanged.
unsigned long long contentHash(const void* data, std::size_t size, unsigned long long seed) {
  unsigned long long h = seed;
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

DiskCache::DiskCache(std::string folder, std::string fingerprint, std::size_t maxBytes)
    : folder_(std::move(folder)), fingerprint_(std::move(fingerprint)), maxBytes_(maxBytes) {}

std::string DiskCache::path(std::string_view key) const {
  return (fs::path(folder_) / (std::string(key) + ".bin")).string();
}

std::optional<std::vector<unsigned char>> DiskCache::read(std::string_view key) const {
  if (folder_.empty() || !validKey(key)) return std::nullopt;
  std::ifstream in(path(key), std::ios::binary);
  if (!in) return std::nullopt;
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return std::nullopt;
  unsigned char fp[32];
  fingerprintBytes(fingerprint_, fp);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 ||
      std::memcmp(h.fingerprint, fp, sizeof fp) != 0 || h.size > maxBytes_)
    return std::nullopt;
  // The size was held against maxBytes_ first, so a damaged header cannot ask for a huge buffer.
  std::vector<unsigned char> data(static_cast<std::size_t>(h.size));
  if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())))
    return std::nullopt;
  // Bytes beyond the stated size make a miss too.
  if (in.peek() != std::char_traits<char>::eof()) return std::nullopt;
  if (crcOf(data.data(), data.size()) != h.crc) return std::nullopt;
  return data;
}

bool DiskCache::write(std::string_view key, const void* data, std::size_t size) const {
  if (folder_.empty() || !validKey(key) || size > maxBytes_) return false;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  fingerprintBytes(fingerprint_, h.fingerprint);
  h.size = size;
  h.crc = crcOf(static_cast<const unsigned char*>(data), size);
  const std::string final = path(key);
  // A name of our own, made only if it does not exist: never someone else's file.
  std::random_device rd;
  const std::string tmp = final + "." + std::to_string(rd()) + ".tmp";
  // The "x" makes fopen fail if the name is already taken.
  std::FILE* f = std::fopen(tmp.c_str(), "wbx");
  if (!f) return false;
  bool ok =
      std::fwrite(&h, sizeof h, 1, f) == 1 && (size == 0 || std::fwrite(data, size, 1, f) == 1);
  // fclose comes first in the condition so that it runs even after a failed write; it also
  // flushes, so it can be the step that reports a full disk.
  ok = std::fclose(f) == 0 && ok;
  if (ok) {
    fs::rename(tmp, final, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(tmp, ec);
    return false;
  }
  trim();
  return true;
}

// The folder keeps to its size: the files least recently written go first.
void DiskCache::trim() const {
  std::error_code ec;
  struct Entry {
    fs::path path;
    fs::file_time_type when;
    std::uintmax_t size;
  };
  std::vector<Entry> entries;
  std::uintmax_t total = 0;
  for (const auto& e : fs::directory_iterator(folder_, ec)) {
    // Temporary files end in .tmp, so another client's unfinished file is neither counted nor
    // deleted.
    if (!e.is_regular_file(ec) || e.path().extension() != ".bin") continue;
    Entry en{e.path(), e.last_write_time(ec), e.file_size(ec)};
    total += en.size;
    entries.push_back(std::move(en));
  }
  if (total <= maxBytes_) return;
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.when < b.when; });
  // With a limit of 100 and files of 40, 50 and 30, oldest first, the total of 120 drops to 80
  // after the first removal and the loop stops.
  for (const Entry& e : entries) {
    if (total <= maxBytes_) break;
    if (fs::remove(e.path, ec)) total -= e.size;
  }
}

}  // namespace platform
