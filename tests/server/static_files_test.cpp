// The game built for browsers, served by the game server beside its endpoints:
// what a browser gets for each file, and nothing from outside the web root.

#include <gtest/gtest.h>
#include <zlib.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <filesystem>
#include <fstream>

#include "support.h"

using namespace testing_server;
namespace fs = std::filesystem;
namespace http = boost::beast::http;

namespace {

// Builds a throwaway folder for one test. "site" is the web root given to the server and
// secret.txt lies beside it, so a reply holding its text has left the root. The process id and the
// counter keep folders apart, both between runs at the same time and between tests of one run.
struct Site {
  Site() {
    static int n = 0;
    base = fs::temp_directory_path() /
           ("cartas-web-root-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(base);
    fs::create_directories(base / "site" / "sub");
    write("site/index.html", "<!doctype html><title>Cartas FC</title>" + std::string(2000, ' '));
    // The script is long and repetitive on purpose: gzip must make it shorter for the size
    // comparison in the first test to hold.
    script = "var cartas = 1;\n";
    for (int i = 0; i < 300; ++i) script += "console.debug('frame " + std::to_string(i) + "');\n";
    write("site/cartasfc.0123456789ab.js", script);
    // The length is passed because the literal begins with a NUL; built from a plain C string the
    // magic would come out empty.
    write("site/cartasfc.wasm", std::string("\0asm", 4) + std::string(64, 'w'));
    write("site/sub/note.txt", "inside");
    write("secret.txt", "outside the web root");
    // One link leads out of the root and the next stays inside it, so the tests can tell a check
    // of where a link ends from a ban on links.
    fs::create_symlink(base / "secret.txt", base / "site" / "leak.txt");
    fs::create_symlink(base / "site" / "sub" / "note.txt", base / "site" / "alias.txt");
  }
  ~Site() { fs::remove_all(base); }
  // The folder of rel must exist already. The temporary stream closes at the end of the statement,
  // so the data is in the file before the server is asked for it.
  void write(const std::string& rel, const std::string& data) {
    std::ofstream(base / rel, std::ios::binary) << data;
  }
  fs::path base;
  std::string script;
};

using Reply = http::response<http::string_body>;

// Sends one request over its own plain connection, so the server must have been made with plain
// set. The target goes out exactly as given, which lets dotted paths and percent escapes reach the
// server untouched.
Reply fetch(std::uint16_t port, http::verb method, const std::string& target,
            const std::vector<std::pair<http::field, std::string>>& headers = {}) {
  boost::asio::io_context ioc;
  boost::beast::tcp_stream stream(ioc);
  stream.connect({boost::asio::ip::make_address("127.0.0.1"), port});
  http::request<http::empty_body> req(method, target, 11);
  req.set(http::field::host, "127.0.0.1");
  for (const auto& [f, v] : headers) req.set(f, v);
  http::write(stream, req);
  boost::beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  // A reply to HEAD announces a length but carries no body; without this the parser would wait for
  // bytes that never come.
  parser.skip(method == http::verb::head);
  http::read(stream, buffer, parser);
  return parser.release();
}

std::string gunzip(const std::string& in) {
  z_stream z{};
  // Adding 16 to the window bits makes zlib accept a gzip header only, so a raw or zlib-wrapped
  // body ends in the marker text below.
  inflateInit2(&z, 15 + 16);
  std::string out(1 << 20, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  // Z_FINISH needs the whole output to fit in the 1 MiB buffer; anything longer stops short of
  // Z_STREAM_END and is reported as not gzip.
  const int rc = inflate(&z, Z_FINISH);
  out.resize(z.total_out);
  inflateEnd(&z);
  return rc == Z_STREAM_END ? out : "<not gzip>";
}

}  // namespace

TEST(WebRoot, ServesTheBuildWithItsTypesCachingAndCompressionBesideTheGame) {
  Site site;
  // The site is declared before the server, so it is destroyed after it: the folder outlives every
  // request.
  TestServer s(true, [&](server::ServerOptions& o) { o.webRoot = (site.base / "site").string(); });

  Reply page = fetch(s.port(), http::verb::get, "/");
  EXPECT_EQ(page.result_int(), 200);
  EXPECT_EQ(page[http::field::content_type], "text/html; charset=utf-8");
  EXPECT_EQ(page[http::field::cache_control], "no-cache");
  EXPECT_EQ(page[http::field::content_encoding], "");  // not asked for
  EXPECT_NE(page.body().find("<title>Cartas FC</title>"), std::string::npos);

  // A hashed name is kept for good; gzip only for a browser that takes it.
  const std::string js = "/cartasfc.0123456789ab.js";
  Reply zipped =
      fetch(s.port(), http::verb::get, js, {{http::field::accept_encoding, "br, gzip;q=0.8"}});
  EXPECT_EQ(zipped[http::field::content_type], "text/javascript; charset=utf-8");
  EXPECT_EQ(zipped[http::field::cache_control], "public, max-age=31536000, immutable");
  EXPECT_EQ(zipped[http::field::content_encoding], "gzip");
  EXPECT_EQ(zipped[http::field::vary], "Accept-Encoding");
  EXPECT_LT(zipped.body().size(), site.script.size());
  EXPECT_EQ(gunzip(zipped.body()), site.script);
  // A quality of zero means "not acceptable", so a server that merely looked for the word gzip in
  // the header would fail here.
  Reply refused =
      fetch(s.port(), http::verb::get, js, {{http::field::accept_encoding, "gzip;q=0, identity"}});
  EXPECT_EQ(refused[http::field::content_encoding], "");
  EXPECT_EQ(refused.body(), site.script);

  // Revalidation of an unchanged file costs no body.
  Reply again = fetch(s.port(), http::verb::get, "/index.html",
                      {{http::field::if_none_match, std::string(page[http::field::etag])}});
  EXPECT_EQ(again.result_int(), 304);
  EXPECT_TRUE(again.body().empty());

  Reply wasm = fetch(s.port(), http::verb::get, "/cartasfc.wasm");
  EXPECT_EQ(wasm[http::field::content_type], "application/wasm");
  EXPECT_EQ(wasm.body().substr(0, 4), std::string("\0asm", 4));
  Reply head = fetch(s.port(), http::verb::head, "/sub/note.txt");
  EXPECT_EQ(head.result_int(), 200);
  // HEAD gives the length a GET would have, here the six bytes of "inside", though no body
  // follows.
  EXPECT_EQ(head[http::field::content_length], "6");
  EXPECT_EQ(fetch(s.port(), http::verb::post, "/index.html").result_int(), 405);

  // The game's endpoints answer as before on the same origin.
  EXPECT_EQ(fetch(s.port(), http::verb::get, "/healthz").body(), "ok\n");
  EXPECT_EQ(fetch(s.port(), http::verb::get, std::string(kGame) + "nothing.php").result_int(), 404);
  Response game = s.call("crearIdentidad", "idJugador=" + newPlayerId());
  EXPECT_EQ(game.status, 200);
}

TEST(WebRoot, NothingOutsideTheFolderIsReachable) {
  Site site;
  TestServer s(true, [&](server::ServerOptions& o) { o.webRoot = (site.base / "site").string(); });
  // The targets cover plain and escaped dots, an escaped slash, a link leading out, an escaped
  // NUL, a folder, a missing name and a doubled slash.
  for (const char* target : {"/../secret.txt", "/sub/../../secret.txt", "/%2e%2e/secret.txt",
                             "/sub/%2E%2E/%2e%2e/secret.txt", "/..%2fsecret.txt", "/leak.txt",
                             "/index.html%00.txt", "/sub", "/nothing.html", "//etc/passwd"}) {
    SCOPED_TRACE(target);
    Reply r = fetch(s.port(), http::verb::get, target);
    // Either refusal will do, since a target may be turned down as malformed or as not found. The
    // body is checked as well, so that an error page cannot carry the outside text.
    EXPECT_TRUE(r.result_int() == 404 || r.result_int() == 400) << r.result_int();
    EXPECT_EQ(r.body().find("outside"), std::string::npos);
  }
  // A link that stays inside the folder is an ordinary file.
  EXPECT_EQ(fetch(s.port(), http::verb::get, "/alias.txt").body(), "inside");
}

TEST(WebRoot, AServerWithoutAFolderToServeRefusesToStart) {
  // The constructor of TestServer also starts the server, so the exception is caught whether it
  // comes from making the server or from starting it.
  EXPECT_THROW(
      TestServer(true, [](server::ServerOptions& o) { o.webRoot = "/nonexistent/cartas-web"; }),
      std::runtime_error);
}
