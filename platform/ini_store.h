#pragma once
#include <string>
#include <string_view>

namespace platform {

// INI save file. Every access is open, reads and writes, close within one handler;
// close makes the group durable.
class IniStore {
 public:
  virtual ~IniStore() = default;
  virtual void open(std::string_view fileName) = 0;
  virtual void close() = 0;
  virtual double readReal(std::string_view section, std::string_view key, double def) = 0;
  virtual std::string readString(std::string_view section, std::string_view key,
                                 std::string_view def) = 0;
  virtual void writeReal(std::string_view section, std::string_view key, double value) = 0;
  virtual void writeString(std::string_view section, std::string_view key,
                           std::string_view value) = 0;
  virtual bool exists(std::string_view fileName) = 0;
  virtual void remove(std::string_view fileName) = 0;
};

}  // namespace platform
