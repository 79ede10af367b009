// Attack client for bench/server/attack.sh.
//
//   server_attack crowd PORT CERT_PEM N FROM SECONDS
//       opens N TCP connections from address FROM, sends nothing, holds them
//       SECONDS, then closes them; prints how many connected.
//   server_attack crowd-tls PORT CERT_PEM N FROM SECONDS
//       the same with a TLS handshake and one request on each connection,
//       as idle keep-alive clients leave them.
//   server_attack probe PORT CERT_PEM COUNT FROM
//       times COUNT fresh clients from FROM (connect, TLS handshake, one
//       request, each given 2 s); prints median and worst ms and failures.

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
#include <thread>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

// The server is always looked for on loopback; only the port is chosen. A port that is not a
// number makes stoi throw.
static tcp::endpoint target(const char* port) {
  return {asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(std::stoi(port))};
}

// Opens the connections one after another and keeps the sockets in held, which is what leaves them
// open at the server. They close when held is destroyed on return, after the sleep.
static int crowd(const char* port, int n, const char* from, int seconds) {
  asio::io_context ioc;
  std::vector<tcp::socket> held;
  int connected = 0;
  for (int i = 0; i < n; ++i) {
    tcp::socket s(ioc);
    boost::system::error_code ec;
    s.open(tcp::v4(), ec);
    // Binding before connecting sets the source address the server sees, so a crowd and a probe
    // can come from different addresses. Port 0 lets the system pick a free port for each socket.
    if (!ec) s.bind({asio::ip::make_address(from), 0}, ec);
    if (!ec) s.connect(target(port), ec);
    // A refused or failed attempt is left out of the count and not retried; its socket closes as s
    // goes out of scope.
    if (ec) continue;
    ++connected;
    held.push_back(std::move(s));
  }
  std::printf("crowd_connected=%d\n", connected);
  // Flushed before the sleep so a script reading through a pipe learns the count while the crowd
  // is still connected.
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  return 0;
}

// Like crowd, but each connection finishes a handshake and one exchange before it is held. All
// streams share one context, which accepts only certificates that verify against the given PEM.
static int crowdTls(const char* port, const std::string& pem, int n, const char* from, int seconds) {
  asio::io_context ioc;
  ssl::context ctx(ssl::context::tls_client);
  ctx.add_certificate_authority(asio::buffer(pem));
  ctx.set_verify_mode(ssl::verify_peer);
  std::vector<std::unique_ptr<beast::ssl_stream<beast::tcp_stream>>> held;
  int served = 0;
  for (int i = 0; i < n; ++i) {
    auto s = std::make_unique<beast::ssl_stream<beast::tcp_stream>>(ioc, ctx);
    try {
      auto& low = beast::get_lowest_layer(*s);
      low.socket().open(tcp::v4());
      low.socket().bind({asio::ip::make_address(from), 0});
      low.expires_after(std::chrono::seconds(2));
      low.connect(target(port));
      s->handshake(ssl::stream_base::client);
      // 11 means HTTP/1.1, where a connection stays open after the reply unless one side asks
      // otherwise.
      http::request<http::empty_body> req{http::verb::get, "/healthz", 11};
      req.set(http::field::host, "127.0.0.1");
      http::write(*s, req);
      beast::flat_buffer buffer;
      http::response<http::string_body> res;
      http::read(*s, buffer, res);
      // Counted once a whole reply has been read, whatever its status. Any failure before this
      // throws, and the stream is dropped instead of held.
      ++served;
      held.push_back(std::move(s));
    } catch (const std::exception&) {
    }
  }
  std::printf("crowd_served=%d/%d\n", served, n);
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  return 0;
}

// Runs its clients strictly one after another, so the figures show what a single newcomer waits
// and not the load of the probe itself.
static int probe(const char* port, const std::string& pem, int count, const char* from) {
  std::vector<double> ms;
  int failed = 0;
  for (int i = 0; i < count; ++i) {
    // Everything is built anew for each client, so nothing carries over from the one before. The
    // clock starts only after this set-up.
    asio::io_context ioc;
    ssl::context ctx(ssl::context::tls_client);
    ctx.add_certificate_authority(asio::buffer(pem));
    ctx.set_verify_mode(ssl::verify_peer);
    beast::ssl_stream<beast::tcp_stream> s(ioc, ctx);
    auto t0 = std::chrono::steady_clock::now();
    try {
      auto& low = beast::get_lowest_layer(s);
      low.socket().open(tcp::v4());
      low.socket().bind({asio::ip::make_address(from), 0});
      low.expires_after(std::chrono::seconds(2));
      low.connect(target(port));
      s.handshake(ssl::stream_base::client);
      http::request<http::empty_body> req{http::verb::get, "/healthz", 11};
      req.set(http::field::host, "127.0.0.1");
      // Asks the server to close after the reply, so probes leave no idle connections behind.
      req.keep_alive(false);
      http::write(s, req);
      beast::flat_buffer buffer;
      http::response<http::string_body> res;
      http::read(s, buffer, res);
      // Another status joins the connection errors in the catch below: it counts as failed and
      // adds no time.
      if (res.result_int() != 200) throw std::runtime_error("status");
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                       .count());
    } catch (const std::exception&) {
      ++failed;
    }
  }
  std::sort(ms.begin(), ms.end());
  // Takes the upper middle value: of four times, the third. Failures are not in ms, so read both
  // figures together with probe_failed; -1 means no client succeeded.
  double median = ms.empty() ? -1 : ms[ms.size() / 2];
  double worst = ms.empty() ? -1 : ms.back();
  std::printf("probe_median_ms=%.2f probe_worst_ms=%.2f probe_failed=%d/%d\n", median, worst,
              failed, count);
  return 0;
}

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  // probe takes no SECONDS, so it needs six entries in argv, counting the program name, where the
  // crowd modes need seven.
  if (argc < 7 && !(mode == "probe" && argc >= 6)) {
    std::cerr << "usage: server_attack crowd PORT CERT N FROM SECONDS | probe PORT CERT COUNT FROM\n";
    return 2;
  }
  std::ifstream in(argv[3]);
  std::stringstream pem;
  pem << in.rdbuf();
  // Plain crowd makes no handshake and ignores the certificate, but its path still holds a place
  // so that N stays at argv[4] in all modes.
  if (mode == "crowd") return crowd(argv[2], std::stoi(argv[4]), argv[5], std::stoi(argv[6]));
  if (mode == "crowd-tls")
    return crowdTls(argv[2], pem.str(), std::stoi(argv[4]), argv[5], std::stoi(argv[6]));
  return probe(argv[2], pem.str(), std::stoi(argv[4]), argv[5]);
}
