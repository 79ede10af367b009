// The save-file parser fed any file content. Besides not crashing, what it
// understood must survive the store's own write: writing the parsed sections
// and reading them again gives the same sections, keys and values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ini_file.h"

namespace {
using Sections = std::vector<platform::FileIniStore::Section>;

bool sameValue(const platform::FileIniStore::Value& a, const platform::FileIniStore::Value& b) {
  if (a.isText != b.isText) return false;
  if (a.isText) return a.text == b.text;
  return a.number == b.number || (std::isnan(a.number) && std::isnan(b.number));
}

bool same(const Sections& a, const Sections& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t s = 0; s < a.size(); ++s) {
    if (a[s].name != b[s].name || a[s].keys.size() != b[s].keys.size()) return false;
    for (std::size_t k = 0; k < a[s].keys.size(); ++k)
      if (a[s].keys[k].first != b[s].keys[k].first ||
          !sameValue(a[s].keys[k].second, b[s].keys[k].second))
        return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const Sections read = platform::FileIniStore::parse(content);
  const std::string written = platform::FileIniStore::serialise(read);
  if (!same(read, platform::FileIniStore::parse(written))) {
    std::fprintf(stderr, "the parsed file does not read back the same once written:\n%s\n",
                 written.c_str());
    std::abort();
  }
  return 0;
}
