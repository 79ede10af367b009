#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/ini_store.h"

namespace platform {

// The INI store on disk, in one folder. Texts are written quoted with escapes so
// that every character reads back as written (spaces at either end, "=", ";",
// "#", "[", quotes, backslashes, line breaks, UTF-8); numbers are written bare
// with enough digits to read back exactly. A close writes beside the file and
// renames, so a crash never leaves half a file. Lines that do not parse, as in a
// damaged or foreign file, read as missing keys.
class FileIniStore : public IniStore {
 public:
  explicit FileIniStore(std::string folder);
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

  // What the file holds, as the store understands it; for tests and tools.
  struct Value {
    bool isText = false;
    double number = 0;
    std::string text;
  };
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, Value>> keys;
  };
  static std::vector<Section> parse(const std::string& content);
  static std::string serialise(const std::vector<Section>& sections);
  static std::string formatNumber(double v);

 private:
  Value* find(std::string_view section, std::string_view key);
  void put(std::string_view section, std::string_view key, Value v);
  std::string path(std::string_view fileName) const;

  std::string folder_;
  std::string file_;
  bool open_ = false;
  bool dirty_ = false;
  std::vector<Section> sections_;
};

}  // namespace platform
