// Connection limits and time-outs of the HTTPS front: per client address, for
// the whole server, and for idle connections. Loopback has every 127.x.y.z
// address, so the tests play several clients by choosing the source address.

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <thread>

#include "support.h"

using namespace testing_server;

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

struct TlsClientContext {
  explicit TlsClientContext(const std::string& pem) : ctx(ssl::context::tls_client) {
    ctx.add_certificate_authority(asio::buffer(pem));
    ctx.set_verify_mode(ssl::verify_peer);
  }
  ssl::context ctx;
};

// A keep-alive TLS connection held open by the test, from a chosen address.
class Held {
 public:
  Held(asio::io_context& ioc, ssl::context& ctx, std::uint16_t port, const char* from = "127.0.0.1")
      : stream_(ioc, ctx) {
    auto& sock = beast::get_lowest_layer(stream_).socket();
    sock.open(tcp::v4());
    sock.bind({asio::ip::make_address(from), 0});
    sock.connect({asio::ip::make_address("127.0.0.1"), port});
    beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(5));
    stream_.handshake(ssl::stream_base::client);
  }
  int get(const std::string& target) {
    beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(5));
    http::request<http::empty_body> req{http::verb::get, target, 11};
    req.set(http::field::host, "127.0.0.1");
    http::write(stream_, req);
    http::response<http::string_body> res;
    http::read(stream_, buffer_, res);
    return static_cast<int>(res.result_int());
  }
  // A request line sent in part, as a slow client would.
  void sendPart(const std::string& text) { asio::write(stream_, asio::buffer(text)); }
  // The status of the reply to what was sent; throws if the connection is gone.
  int reply() {
    beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(5));
    http::response<http::string_body> res;
    http::read(stream_, buffer_, res);
    return static_cast<int>(res.result_int());
  }

 private:
  beast::ssl_stream<beast::tcp_stream> stream_;
  beast::flat_buffer buffer_;
};

// Connect, handshake and one request; 0 if the server would not have it.
int freshRequest(asio::io_context& ioc, ssl::context& ctx, std::uint16_t port, const char* from) {
  try {
    return Held(ioc, ctx, port, from).get("/healthz");
  } catch (const std::exception&) {
    return 0;
  }
}

// The server notices a closed connection on its own schedule.
bool servedWithinASecond(asio::io_context& ioc, ssl::context& ctx, std::uint16_t port,
                         const char* from) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (freshRequest(ioc, ctx, port, from) == 200) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

long countLines(const std::vector<std::string>& lines, const std::string& what) {
  return std::count_if(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(what) != std::string::npos; });
}

TEST(Limits, OneAddressIsLimitedWhileAnotherIsServed) {
  TestServer s(false, [](server::ServerOptions& o) { o.maxConnectionsPerClient = 3; });
  asio::io_context ioc;
  TlsClientContext tls(s.certificate());
  auto first = std::make_unique<Held>(ioc, tls.ctx, s.port(), "127.0.0.7");
  Held second(ioc, tls.ctx, s.port(), "127.0.0.7"), third(ioc, tls.ctx, s.port(), "127.0.0.7");
  EXPECT_EQ(first->get("/healthz"), 200);
  EXPECT_EQ(third.get("/healthz"), 200);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(freshRequest(ioc, tls.ctx, s.port(), "127.0.0.7"), 0) << "attempt " << i;
  EXPECT_EQ(freshRequest(ioc, tls.ctx, s.port(), "127.0.0.8"), 200);
  EXPECT_EQ(s.call("crearIdentidad", "idJugador=" + newPlayerId()).status, 200);

  first.reset();
  EXPECT_TRUE(servedWithinASecond(ioc, tls.ctx, s.port(), "127.0.0.7"));
  EXPECT_EQ(second.get("/healthz"), 200);
  // Twenty refusals, one warning.
  EXPECT_EQ(countLines(s.logLines(), "too many from one address"), 1);
}

TEST(Limits, AtTheLimitANewcomerTakesTheSlotOfTheLongestIdle) {
  TestServer s(false, [](server::ServerOptions& o) { o.maxConnections = 4; });
  asio::io_context ioc;
  TlsClientContext tls(s.certificate());
  // The oldest has sent half a request and stalls, as a slow-sending client does.
  Held slow(ioc, tls.ctx, s.port(), "127.0.0.11");
  slow.sendPart("GET /healthz HTTP/1.1\r\nHost: 127.0");
  std::vector<std::unique_ptr<Held>> crowd;
  for (const char* from : {"127.0.0.12", "127.0.0.13", "127.0.0.14"}) {
    crowd.push_back(std::make_unique<Held>(ioc, tls.ctx, s.port(), from));
    EXPECT_EQ(crowd.back()->get("/healthz"), 200);
  }
  EXPECT_EQ(freshRequest(ioc, tls.ctx, s.port(), "127.0.0.1"), 200);
  EXPECT_THROW(slow.get("/healthz"), std::exception);
  for (auto& c : crowd) EXPECT_EQ(c->get("/healthz"), 200);
}

TEST(Limits, AnIdleConnectionIsClosedAfterTheTimeOut) {
  TestServer s(false,
               [](server::ServerOptions& o) { o.idleTimeout = std::chrono::milliseconds(500); });
  asio::io_context ioc;
  TlsClientContext tls(s.certificate());
  Held idle(ioc, tls.ctx, s.port());
  Held busy(ioc, tls.ctx, s.port());
  EXPECT_EQ(idle.get("/healthz"), 200);
  for (int i = 0; i < 24; ++i) {  // keeps talking, so it stays open
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(busy.get("/healthz"), 200);
  }
  EXPECT_THROW(idle.get("/healthz"), std::exception);
}

// Bytes arriving do not buy time: the whole request must come within the
// time-out from when the server began waiting for it.
TEST(Limits, ARequestTrickledInByteByByteIsCutOffAtTheTimeOut) {
  TestServer s(false,
               [](server::ServerOptions& o) { o.idleTimeout = std::chrono::milliseconds(400); });
  asio::io_context ioc;
  TlsClientContext tls(s.certificate());
  Held slow(ioc, tls.ctx, s.port());
  EXPECT_EQ(slow.get("/healthz"), 200);  // the wait for the next request starts here
  std::string request =
      "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: " + std::string(40, 'a') + "\r\n\r\n";
  int status = 0;
  try {
    for (char c : request) {  // about 1.7 s in all
      slow.sendPart(std::string(1, c));
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    status = slow.reply();
  } catch (const std::exception&) {
    status = -1;
  }
  EXPECT_EQ(status, -1) << "a request trickled in over four time-outs was answered";
  // Sent at a normal pace the same request is served.
  Held quick(ioc, tls.ctx, s.port());
  quick.sendPart(request);
  EXPECT_EQ(quick.reply(), 200);
}

TEST(Limits, AClientLeavingWithoutCloseNotifyIsNotABadRequest) {
  TestServer s(false, [](server::ServerOptions& o) { o.logLevel = server::LogLevel::kDebug; });
  asio::io_context ioc;
  TlsClientContext tls(s.certificate());
  {
    Held h(ioc, tls.ctx, s.port());
    EXPECT_EQ(h.get("/healthz"), 200);
    h.sendPart("GET /healthz HT");
  }  // the TCP connection closes under TLS, no close_notify
  { Held h(ioc, tls.ctx, s.port()); }
  EXPECT_TRUE(servedWithinASecond(ioc, tls.ctx, s.port(), "127.0.0.1"));
  auto lines = s.logLines();
  EXPECT_EQ(countLines(lines, "status=400"), 0);
  EXPECT_GE(countLines(lines, "DEBUG connection ended"), 2);
}

}  // namespace
