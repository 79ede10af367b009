#pragma once

#include <boost/beast/http.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace server {

// The files of a web root (the game built for browsers), served beside the
// game's endpoints from the same origin. Everything is read once at start:
// each file's bytes, its type, a validator, and a gzip copy where that is
// smaller, so a request is a lookup in memory. Only regular files whose real
// path lies inside the root are taken, so no name, however it is written,
// reaches anything outside it, and a symbolic link pointing out is left out.
// Names carrying a content hash (name.0123456789ab.ext) may be kept by
// browsers for good; anything else is revalidated on every use.
class StaticFiles {
 public:
  using Request = boost::beast::http::request<boost::beast::http::empty_body>;
  using Response = boost::beast::http::response<boost::beast::http::string_body>;

  // Throws std::runtime_error when `root` is not a readable folder.
  explicit StaticFiles(const std::string& root);

  // The answer to a request for `path` (no query): the file, 304, 404 or 405.
  Response answer(const Request& req, std::string_view path) const;

  std::size_t count() const { return files_.size(); }

 private:
  struct File {
    std::string type;
    std::string etag;
    bool immutable = false;
    std::string plain;
    std::string gzip;  // empty when compressing does not pay
  };
  std::map<std::string, File, std::less<>> files_;
};

}  // namespace server
