// Opens N keep-alive TLS connections to the server, makes one request on
// each and leaves them idle; then times fresh clients (connect, handshake,
// one request) and prints the median and worst time in milliseconds.
//
//   server_idle_probe PORT CERT_PEM_FILE [IDLE=500] [PROBES=50]

#include <algorithm>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Stream = beast::ssl_stream<beast::tcp_stream>;

// Sends one HTTP/1.1 GET and waits for the whole reply, so the stream is ready for another request
// when keepAlive is true. A status other than 200 throws, and since main catches nothing, one bad
// reply ends the run without figures.
static void request(Stream& s, const char* target, bool keepAlive) {
  http::request<http::empty_body> req{http::verb::get, target, 11};
  req.set(http::field::host, "127.0.0.1");
  req.keep_alive(keepAlive);
  http::write(s, req);
  beast::flat_buffer buffer;
  http::response<http::string_body> res;
  http::read(s, buffer, res);
  if (res.result_int() != 200) throw std::runtime_error("unexpected status");
}

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: server_idle_probe PORT CERT_PEM_FILE [IDLE] [PROBES]\n";
    return 2;
  }
  auto port = static_cast<unsigned short>(std::stoi(argv[1]));
  std::ifstream in(argv[2]);
  std::stringstream pem;
  pem << in.rdbuf();
  int idle = argc > 3 ? std::stoi(argv[3]) : 500;
  int probes = argc > 4 ? std::stoi(argv[4]) : 50;

  asio::io_context ioc;
  ssl::context ctx(ssl::context::tls_client);
  std::string certText = pem.str();
  // The given certificate is added as a trust anchor, because with verify_peer the handshake
  // throws when the server's chain leads to no trusted certificate.
  ctx.add_certificate_authority(asio::buffer(certText));
  ctx.set_verify_mode(ssl::verify_peer);
  tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), port);

  auto open = [&] {
    auto s = std::make_unique<Stream>(ioc, ctx);
    beast::get_lowest_layer(*s).connect(ep);
    s->handshake(ssl::stream_base::client);
    return s;
  };

  // Owning the streams here keeps the idle connections open until main returns, so they are all
  // still held while the probes are timed.
  std::vector<std::unique_ptr<Stream>> held;
  for (int i = 0; i < idle; ++i) {
    held.push_back(open());
    request(*held.back(), "/healthz", true);
  }
  std::vector<double> ms;
  for (int i = 0; i < probes; ++i) {
    // The clock starts before the TCP connect and is read before s is destroyed, so a sample
    // covers connect, handshake and reply but not the closing of the connection.
    auto t0 = std::chrono::steady_clock::now();
    auto s = open();
    request(*s, "/healthz", false);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count());
  }
  // The idle connections must still be usable afterwards.
  request(*held.front(), "/healthz", true);
  // Sorting puts the worst time last and the median at size / 2: with 50 probes that is index 25,
  // the upper of the two middle values.
  std::sort(ms.begin(), ms.end());
  std::printf("idle_connections=%d probes=%d median_ms=%.2f max_ms=%.2f\n", idle, probes,
              ms[ms.size() / 2], ms.back());
  return 0;
}
