#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "cartas/server/storage.h"

namespace server {

struct Reply {
  int status = 200;
  std::string body;
};

// Strict query parsing: every pair is key=value, keys are plain names, each
// key appears once, and percent escapes are two hex digits. Returns nullopt
// on any deviation.
std::optional<std::map<std::string, std::string>> parseQuery(std::string_view raw);

// Cleans a club name typed by a player: valid UTF-8 only, no '|', no control
// characters or line separators (those are refused, since they could forge a
// field of a reply), cut to a length the client can show.
std::optional<std::string> cleanClubName(std::string_view text);

// Compares a given access value with the configured one in time independent
// of where, and whether, they differ.
class AccessCheck {
 public:
  explicit AccessCheck(std::string_view expected);
  bool matches(std::string_view given) const;

 private:
  std::array<unsigned char, 32> expected_{};
  bool configured_ = false;
};

// The thirteen game endpoints over a storage backend.
class GameApi {
 public:
  GameApi(Storage& storage, std::string accessValue)
      : storage_(storage), access_(accessValue) {}

  static bool isEndpoint(std::string_view name);
  // Endpoints that only read: they never wait for a commit.
  static bool isReadOnly(std::string_view name);
  // `endpoint` is the file name without ".php"; `query` the raw query string.
  Reply handle(std::string_view endpoint, std::string_view query);

 private:
  Storage& storage_;
  AccessCheck access_;
};

}  // namespace server
