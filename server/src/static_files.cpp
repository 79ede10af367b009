/*
 * Reads a whole web folder into memory once and answers GET and HEAD requests from that copy. The
 * constructor walks the folder and stores for each file its bytes, content type, entity tag, cache
 * policy and, where it pays, a gzip form. Answering only decodes the request path, looks it up
 * among the stored names and picks headers and body, so a request never reaches the disk and a
 * file changed later is not seen by the same object.
 */
#include "static_files.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace server {
namespace {

namespace fs = std::filesystem;
namespace http = boost::beast::http;

struct Kind {
  std::string_view extension, type;
  // False for formats that are compressed already, where a gzip pass would cost time and gain
  // little.
  bool compress;
};
constexpr Kind kKinds[] = {
    {".html", "text/html; charset=utf-8", true},
    {".js", "text/javascript; charset=utf-8", true},
    {".mjs", "text/javascript; charset=utf-8", true},
    {".css", "text/css; charset=utf-8", true},
    {".json", "application/json", true},
    {".txt", "text/plain; charset=utf-8", true},
    {".svg", "image/svg+xml", true},
    {".wasm", "application/wasm", true},
    {".data", "application/octet-stream", true},
    {".ttf", "font/ttf", true},
    {".png", "image/png", false},
    {".jpg", "image/jpeg", false},
    {".webp", "image/webp", false},
    {".ico", "image/x-icon", true},
    {".woff2", "font/woff2", false},
};

// The match is case-sensitive, so "/a.PNG" gets the fallback type. The result refers to static
// data and stays valid.
const Kind& kindOf(const std::string& name) {
  static constexpr Kind kOther{"", "application/octet-stream", false};
  for (const Kind& k : kKinds)
    if (name.size() > k.extension.size() &&
        name.compare(name.size() - k.extension.size(), k.extension.size(), k.extension) == 0)
      return k;
  return kOther;
}

// Each digest byte gives two digits, so an odd `chars` is rounded up: 5 gives 6. Asking for 32
// keeps the first 16 bytes of the digest.
std::string sha256Hex(const std::string& data, std::size_t chars) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(data.data(), data.size(), digest, &len, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < len && out.size() < chars; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

// An empty result means failure, and the caller then keeps only the plain form.
std::string gzipOf(const std::string& data) {
  z_stream z{};
  // 15 + 16: a gzip wrapper rather than zlib's own.
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    return {};
  // The bound is taken after deflateInit2, so it covers the gzip wrapper, and with that much room
  // a single Z_FINISH call can complete the stream.
  std::string out(deflateBound(&z, data.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return rc == Z_STREAM_END ? out : std::string();
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Accept-Encoding names gzip (or "*") without refusing it with q=0.
bool acceptsGzip(std::string_view header) {
  bool star = false;
  std::size_t pos = 0;
  // An empty header still makes one pass, with an empty name that matches nothing, and so gives
  // false.
  while (pos <= header.size()) {
    std::size_t end = header.find(',', pos);
    if (end == std::string_view::npos) end = header.size();
    const std::string_view item = header.substr(pos, end - pos);
    const std::size_t semi = item.find(';');
    std::string name(trimmed(item.substr(0, semi)));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    double q = 1;
    if (semi != std::string_view::npos) {
      const std::string params(item.substr(semi + 1));
      const std::size_t qp = params.find("q=");
      if (qp != std::string::npos) q = std::strtod(params.c_str() + qp + 2, nullptr);
    }
    // A gzip entry decides at once, whatever "*" says: "*, gzip;q=0" is refused. "*" counts only
    // when no entry names gzip.
    if (name == "gzip") return q > 0;
    if (name == "*") star = q > 0;
    pos = end + 1;
  }
  return star;
}

// "%xx" decoded; false for a malformed escape or a decoded NUL.
bool percentDecode(std::string_view in, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      out += in[i];
      continue;
    }
    if (i + 2 >= in.size() || !std::isxdigit(static_cast<unsigned char>(in[i + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(in[i + 2])))
      return false;
    const char c = static_cast<char>(std::stoi(std::string(in.substr(i + 1, 2)), nullptr, 16));
    if (c == '\0') return false;
    out += c;
    i += 2;
  }
  return true;
}

// Compares whole path components, not characters: with root /srv/web, /srv/web/a.js is inside but
// /srv/web2/a.js is not. Both paths must be canonical, or a ".." or a link could hide where the
// file lies.
bool insideRoot(const fs::path& root, const fs::path& real) {
  auto r = root.begin(), p = real.begin();
  for (; r != root.end(); ++r, ++p)
    if (p == real.end() || *r != *p) return false;
  return true;
}

}  // namespace

StaticFiles::StaticFiles(const std::string& rootDir) {
  std::error_code ec;
  const fs::path root = fs::canonical(rootDir, ec);
  if (ec || !fs::is_directory(root))
    throw std::runtime_error("web root " + rootDir + " is not a folder");
  // Matches names such as "/app.0123456789ab.js": exactly twelve lowercase hex digits between
  // dots, before the extension.
  static const std::regex hashed(R"(\.[0-9a-f]{12}\.[A-Za-z0-9]+$)");
  for (auto it = fs::recursive_directory_iterator(root, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // The resolved path decides whether a file may be served, so a link leading out of the root is
    // skipped. The name it is served under comes from the link's own path.
    const fs::path real = fs::canonical(it->path(), ec);
    if (ec) {
      ec.clear();  // a dangling link: nothing to serve
      continue;
    }
    if (!insideRoot(root, real) || !fs::is_regular_file(real)) continue;
    std::ifstream in(real, std::ios::binary);
    if (!in) continue;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string name = "/" + it->path().lexically_relative(root).generic_string();
    File f;
    const Kind& kind = kindOf(name);
    f.type = std::string(kind.type);
    f.plain = bytes.str();
    f.etag = "\"" + sha256Hex(f.plain, 32) + "\"";
    f.immutable = std::regex_search(name, hashed);
    if (kind.compress && f.plain.size() > 256) {
      std::string z = gzipOf(f.plain);
      // The gzip form must save over a tenth: 1000 plain bytes need a result below 900. Otherwise
      // `gzip` stays empty, which answer() reads as "plain only".
      if (!z.empty() && z.size() < f.plain.size() * 9 / 10) f.gzip = std::move(z);
    }
    files_.emplace(name, std::move(f));
  }
  // An error in the walk ends the loop and is thrown here, so a partly read folder is never
  // served.
  if (ec) throw std::runtime_error("web root " + rootDir + " cannot be read: " + ec.message());
}

// `rawPath` must come without its query string, since a "?" would be looked up as part of the
// name. A path with ".." simply matches no stored name.
StaticFiles::Response StaticFiles::answer(const Request& req, std::string_view rawPath) const {
  Response res;
  res.version(11);
  res.set("X-Content-Type-Options", "nosniff");
  // Returns a copy of `res`, so headers set earlier, such as Allow, go out with the error.
  auto plainText = [&](http::status s, std::string body) {
    res.result(s);
    res.set(http::field::content_type, "text/plain; charset=utf-8");
    res.set(http::field::cache_control, "no-store");
    res.body() = std::move(body);
    res.prepare_payload();
    return res;
  };
  const bool head = req.method() == http::verb::head;
  if (req.method() != http::verb::get && !head) {
    res.set(http::field::allow, "GET, HEAD");
    return plainText(http::status::method_not_allowed, "method not allowed\n");
  }
  std::string path;
  if (!percentDecode(rawPath, path)) return plainText(http::status::bad_request, "bad request\n");
  // "/docs/" becomes "/docs/index.html", while "/docs" is looked up as it stands.
  if (!path.empty() && path.back() == '/') path += "index.html";
  const auto it = files_.find(path);
  if (it == files_.end()) return plainText(http::status::not_found, "not found\n");
  const File& f = it->second;

  res.set(http::field::content_type, f.type);
  res.set(http::field::etag, f.etag);
  // "no-cache" lets a browser keep the file but makes it ask again with the tag each time.
  res.set(http::field::cache_control,
          f.immutable ? "public, max-age=31536000, immutable" : "no-cache");
  // Set on the plain reply too, so a shared cache keeps the two forms apart.
  if (!f.gzip.empty()) res.set(http::field::vary, "Accept-Encoding");
  const auto header = [&](http::field f) {
    const auto v = req[f];
    return std::string_view(v.data(), v.size());
  };
  const std::string_view inm = header(http::field::if_none_match);
  // A substring search also finds the tag in a list or behind a W/ prefix; the quotes within the
  // tag keep it from matching part of a longer one.
  if (!inm.empty() && (inm == "*" || inm.find(f.etag) != std::string_view::npos)) {
    res.result(http::status::not_modified);
    return res;
  }
  res.result(http::status::ok);
  const bool gzip = !f.gzip.empty() && acceptsGzip(header(http::field::accept_encoding));
  if (gzip) res.set(http::field::content_encoding, "gzip");
  const std::string& body = gzip ? f.gzip : f.plain;
  if (head) {
    // HEAD announces the length GET would send, in the same encoding, but carries no body.
    res.content_length(body.size());
  } else {
    res.body() = body;
    res.prepare_payload();
  }
  return res;
}

}  // namespace server
