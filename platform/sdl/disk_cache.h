#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Things that are slow to make (synthesised sounds, rasterised art) kept in a
// folder between runs. Each file carries the maker's fingerprint and a check
// of its contents: a file from another version of the maker, or one cut short
// or damaged, reads as missing and is made again. Files are written whole to
// a temporary name and then renamed, so two clients never read a half file.
// With an empty folder nothing is kept.
class DiskCache {
 public:
  DiskCache(std::string folder, std::string fingerprint, std::size_t maxBytes = 96u << 20);

  // `key`: letters, digits and "._-@#" only; anything else makes a miss.
  std::optional<std::vector<unsigned char>> read(std::string_view key) const;
  // False when the folder could not take it (the run goes on without).
  bool write(std::string_view key, const void* data, std::size_t size) const;

 private:
  std::string path(std::string_view key) const;
  void trim() const;

  std::string folder_;
  std::string fingerprint_;
  std::size_t maxBytes_;
};

// A 64-bit content hash (FNV-1a) for keys made of file contents.
unsigned long long contentHash(const void* data, std::size_t size,
                               unsigned long long seed = 14695981039346656037ull);

}  // namespace platform
