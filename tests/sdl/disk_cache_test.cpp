/*
 * Checks that DiskCache returns exactly the bytes it was given or nothing at all, and that it
 * stays within its size limit. The first test keeps one entry, then damages its file in several
 * ways, each time expecting a miss. The second writes more than the limit allows and looks at
 * which entries remain.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdl/disk_cache.h"

namespace {

namespace fs = std::filesystem;

struct TempFolder {
  // The process id separates parallel runs and the object's address separates folders alive in one
  // run. This only builds a name; the cache creates the directory.
  fs::path path =
      fs::temp_directory_path() / ("cartas-cache-" + std::to_string(::getpid()) + "-" +
                                   std::to_string(reinterpret_cast<std::uintptr_t>(this)));
  ~TempFolder() { fs::remove_all(path); }
};

std::vector<unsigned char> bytes(std::size_t n) {
  std::vector<unsigned char> v(n);
  // Runs 3, 10, 17 and so on, wrapping past 255 (index 36 gives 255, index 37 gives 6), so shifted
  // or missing bytes show up in a comparison.
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>(i * 7 + 3);
  return v;
}

// Calls fn for every entry in the folder; it does not itself check that there is just one.
void onlyFile(const fs::path& folder, const std::function<void(const fs::path&)>& fn) {
  for (const auto& e : fs::directory_iterator(folder)) fn(e.path());
}

TEST(DiskCache, WhatIsKeptComesBackWholeAndAnythingElseReadsAsMissing) {
  TempFolder t;
  const std::vector<unsigned char> data = bytes(100000);
  platform::DiskCache cache(t.path.string(), "maker-1");
  EXPECT_FALSE(cache.read("musica1@44100"));
  ASSERT_TRUE(cache.write("musica1@44100", data.data(), data.size()));
  EXPECT_EQ(cache.read("musica1@44100"), data);
  // Only the finished file is left in the folder.
  int files = 0;
  onlyFile(t.path, [&](const fs::path&) { ++files; });
  EXPECT_EQ(files, 1);

  // Another version of the maker does not take it.
  EXPECT_FALSE(platform::DiskCache(t.path.string(), "maker-2").read("musica1@44100"));
  // Nor a key that could name a path.
  EXPECT_FALSE(cache.write("../outside", data.data(), data.size()));
  EXPECT_FALSE(cache.read("../outside"));

  const fs::path file = t.path / "musica1@44100.bin";
  ASSERT_TRUE(fs::exists(file));
  {  // one byte damaged in the middle
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    // The length stays the same, so only a check of the content can notice this.
    f.seekp(50000);
    f.put('\x5a');
  }
  EXPECT_FALSE(cache.read("musica1@44100"));
  // Replaces the damaged file, so the next kind of damage starts from a whole one.
  ASSERT_TRUE(cache.write("musica1@44100", data.data(), data.size()));
  fs::resize_file(file, fs::file_size(file) - 1);  // cut short
  EXPECT_FALSE(cache.read("musica1@44100"));
  {  // something appended
    ASSERT_TRUE(cache.write("musica1@44100", data.data(), data.size()));
    std::ofstream(file, std::ios::app | std::ios::binary) << "x";
  }
  EXPECT_FALSE(cache.read("musica1@44100"));

  // With no folder nothing is kept, and nothing fails.
  platform::DiskCache none("", "maker-1");
  EXPECT_FALSE(none.write("a", data.data(), data.size()));
  EXPECT_FALSE(none.read("a"));
}

TEST(DiskCache, KeepsToItsSizeDroppingTheOldestFiles) {
  TempFolder t;
  const std::vector<unsigned char> data = bytes(1000);
  // Five entries of 1000 data bytes against 3500: three can fit, a fourth would already pass the
  // limit.
  platform::DiskCache cache(t.path.string(), "maker-1", 3500);
  for (const char* k : {"a", "b", "c", "d", "e"}) {
    ASSERT_TRUE(cache.write(k, data.data(), data.size()));
    // Distinct write times, whatever the file system's resolution.
    fs::last_write_time(t.path / (std::string(k) + ".bin"),
                        fs::file_time_type::clock::now() - std::chrono::seconds(10 - (k[0] - 'a')));
  }
  std::uintmax_t total = 0;
  onlyFile(t.path, [&](const fs::path& p) { total += fs::file_size(p); });
  EXPECT_LE(total, 3500u);
  EXPECT_TRUE(cache.read("e"));  // the newest stays
  EXPECT_FALSE(cache.read("a"));
}

}  // namespace
