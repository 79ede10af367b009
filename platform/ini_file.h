#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/debug_log.h"
#include "platform/ini_store.h"

namespace platform {

// The INI store on disk, in one folder. Texts are written quoted with escapes so
// that every character reads back as written (spaces at either end, "=", ";",
// "#", "[", quotes, backslashes, line breaks, UTF-8); numbers are written bare
// with enough digits to read back exactly. Lines that do not parse, as in a
// damaged or foreign file, read as missing keys.
//
// A file is read from disk once, at its first open in the run; from then on
// what the store holds in memory is the truth, and every close writes it
// through. A write the disk does not take (full, read-only) is logged and
// changes nothing that the run reads back: the game goes on with its values
// instead of falling back to defaults. A close writes a fresh temporary file
// beside the target, made exclusively, and renames it over the target, so a
// crash never leaves half a file and no link or leftover can redirect it.
class FileIniStore : public IniStore {
 public:
  explicit FileIniStore(std::string folder, DebugLog* log = nullptr);
  void open(std::string_view fileName) override;
  void close() override;
  double readReal(std::string_view section, std::string_view key, double def) override;
  std::string readString(std::string_view section, std::string_view key,
                         std::string_view def) override;
  void writeReal(std::string_view section, std::string_view key, double value) override;
  void writeString(std::string_view section, std::string_view key, std::string_view value) override;
  bool exists(std::string_view fileName) override;
  void remove(std::string_view fileName) override;

  const std::string& folder() const { return folder_; }
  bool isOpen() const { return open_; }

  // Far more than a file of settings and saved values needs; what a file holds
  // past it is not read.
  static constexpr std::size_t kMaxFileBytes = 1u << 20;

  // What the file holds, as the store understands it; for tests and tools.
  struct Value {
    bool isText = false;
    double number = 0;
    std::string text;  // a text's characters; a number's digits as the file had them
  };
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, Value>> keys;
  };
  static std::vector<Section> parse(const std::string& content);
  static std::string serialise(const std::vector<Section>& sections);
  static std::string formatNumber(double v);

 private:
  struct File {
    bool present = false;  // as the run knows it: written, or found at the first open
    std::vector<Section> sections;
  };
  File& load(const std::string& fileName);
  Value* find(std::string_view section, std::string_view key);
  void put(std::string_view section, std::string_view key, Value v);
  std::string path(std::string_view fileName) const;
  bool writeThrough(const std::string& fileName, const std::string& data, std::string& error);
  void log(const std::string& line);

  std::string folder_;
  DebugLog* log_;
  std::map<std::string, File> files_;
  std::string file_;
  File* current_ = nullptr;
  bool open_ = false;
  bool dirty_ = false;
};

}  // namespace platform
