// Connection limits and idle time-outs of the HTTPS front.

#include <gtest/gtest.h>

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

// A keep-alive connection held open by the test.
class Held {
 public:
  Held(asio::io_context& ioc, ssl::context& ctx, std::uint16_t port) : stream_(ioc, ctx) {
    beast::get_lowest_layer(stream_).connect({asio::ip::make_address("127.0.0.1"), port});
    stream_.handshake(ssl::stream_base::client);
  }
  int get(const std::string& target) {
    http::request<http::empty_body> req{http::verb::get, target, 11};
    req.set(http::field::host, "127.0.0.1");
    http::write(stream_, req);
    http::response<http::string_body> res;
    http::read(stream_, buffer_, res);
    return static_cast<int>(res.result_int());
  }

 private:
  beast::ssl_stream<beast::tcp_stream> stream_;
  beast::flat_buffer buffer_;
};

struct TlsClientContext {
  explicit TlsClientContext(const std::string& pem) : ctx(ssl::context::tls_client) {
    ctx.add_certificate_authority(asio::buffer(pem));
    ctx.set_verify_mode(ssl::verify_peer);
  }
  ssl::context ctx;
};

TEST(Limits, ConnectionsBeyondTheLimitAreClosedAndRoomComesBack) {
  TestServer s(false, [](server::ServerOptions& o) { o.maxConnections = 3; });
  asio::io_context ioc;
  TlsClientContext tls(s.certificate());
  auto first = std::make_unique<Held>(ioc, tls.ctx, s.port());
  Held second(ioc, tls.ctx, s.port()), third(ioc, tls.ctx, s.port());
  EXPECT_EQ(first->get("/healthz"), 200);
  EXPECT_EQ(third.get("/healthz"), 200);
  EXPECT_THROW(Held(ioc, tls.ctx, s.port()).get("/healthz"), std::exception);
  first.reset();
  // The server notices the closed connection on its own schedule.
  bool served = false;
  for (int attempt = 0; attempt < 50 && !served; ++attempt) {
    try {
      served = Held(ioc, tls.ctx, s.port()).get("/healthz") == 200;
    } catch (const std::exception&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  EXPECT_TRUE(served);
  EXPECT_EQ(second.get("/healthz"), 200);
}

TEST(Limits, AnIdleConnectionIsClosedAfterTheTimeOut) {
  TestServer s(false, [](server::ServerOptions& o) { o.idleTimeout = std::chrono::milliseconds(500); });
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

}  // namespace
