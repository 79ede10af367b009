#pragma once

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

// Whether `given` equals the configured access value, in time independent of
// where they differ.
bool accessMatches(std::string_view given, std::string_view expected);

// The thirteen game endpoints over a storage backend.
class GameApi {
 public:
  GameApi(Storage& storage, std::string accessValue)
      : storage_(storage), access_(std::move(accessValue)) {}

  static bool isEndpoint(std::string_view name);
  // Endpoints that only read: they never wait for a commit.
  static bool isReadOnly(std::string_view name);
  // `endpoint` is the file name without ".php"; `query` the raw query string.
  Reply handle(std::string_view endpoint, std::string_view query);

 private:
  Storage& storage_;
  std::string access_;
};

}  // namespace server
