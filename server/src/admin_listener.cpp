/*
 * Serves short text pages over plain HTTP/1.1 on a listener of its own, with one background thread
 * running all of its I/O. Each accepted socket becomes a session that reads a request, asks the
 * route callback for the page, writes it and reads again while the connection is kept alive.
 * Pending handlers own the sessions, and a shared count of live sessions caps the connections.
 */
#include "admin_listener.h"

#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// A scraper or two and a balancer's checks; anything past this is not ours.
constexpr int kMaxConnections = 32;

}  // namespace

class AdminListener::Impl {
 public:
  Impl(const std::string& address, std::uint16_t port, Route r)
      : route(std::move(r)), acceptor(ioc) {
    // Each step runs only if the one before succeeded, so ec still holds the first failure when it
    // is reported.
    boost::system::error_code ec;
    auto a = asio::ip::make_address(address, ec);
    if (ec) throw std::runtime_error("bad admin address " + address);
    tcp::endpoint ep(a, port);
    acceptor.open(ep.protocol(), ec);
    if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(ep, ec);
    if (!ec) acceptor.listen(16, ec);
    if (ec)
      throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port) +
                               " (admin): " + ec.message());
    // Asked back from the socket because port 0 lets the system choose one.
    boundPort = acceptor.local_endpoint().port();
  }

  void accept() {
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
      if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
      // With 32 sessions open, the next socket is not served and closes as this handler returns;
      // accepting goes on regardless.
      if (!ec && open.load() < kMaxConnections) serve(std::move(socket));
      accept();
    });
  }

  void serve(tcp::socket socket);

  Route route;
  std::atomic<int> open{0};  // before the context, whose end ends the sessions
  asio::io_context ioc{1};
  tcp::acceptor acceptor;
  std::uint16_t boundPort = 0;
  std::thread thread;
};

namespace {

// Lives as long as a pending read or write holds its shared pointer; when a handler returns
// without starting another, the socket closes and the count drops.
class AdminSession : public std::enable_shared_from_this<AdminSession> {
 public:
  AdminSession(AdminListener::Impl& owner, tcp::socket socket)
      : owner_(owner), stream_(std::move(socket)) {
    ++owner_.open;
  }
  ~AdminSession() { --owner_.open; }

  void read() {
    // A parser handles one message only, so each request gets a new one; buffer_ stays, as it may
    // already hold bytes of the next request.
    parser_.emplace();
    parser_->header_limit(8 * 1024);
    parser_->body_limit(0);
    // Not set again before the write, so these ten seconds cover waiting for the request, reading
    // it and sending the reply.
    stream_.expires_after(std::chrono::seconds(10));
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
  }

 private:
  void onRead(beast::error_code ec) {
    if (ec) {
      beast::error_code ignored;
      stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
      return;
    }
    auto req = parser_->release();
    std::string_view target(req.target().data(), req.target().size());
    AdminListener::Page page;
    if (req.method() != http::verb::get) {
      page = {405, "method not allowed\n"};
    } else {
      // Runs on the only I/O thread, so a slow route holds up every session. The query is cut off
      // first: "/metrics?x=1" is looked up as "/metrics".
      page = owner_.route(target.substr(0, target.find('?')));
    }
    res_ = {};
    res_.result(static_cast<http::status>(page.status));
    res_.version(11);
    res_.set(http::field::content_type, page.contentType);
    res_.set(http::field::cache_control, "no-store");
    res_.keep_alive(req.keep_alive());
    res_.body() = std::move(page.body);
    res_.prepare_payload();
    http::async_write(stream_, res_,
                      [self = shared_from_this()](beast::error_code ec, std::size_t) {
                        if (ec || !self->res_.keep_alive()) {
                          beast::error_code ignored;
                          self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                          return;
                        }
                        self->read();
                      });
  }

  AdminListener::Impl& owner_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::empty_body>> parser_;
  http::response<http::string_body> res_;
};

}  // namespace

void AdminListener::Impl::serve(tcp::socket socket) {
  std::make_shared<AdminSession>(*this, std::move(socket))->read();
}

AdminListener::AdminListener(const std::string& address, std::uint16_t port, Route route)
    : impl_(std::make_unique<Impl>(address, port, std::move(route))) {}

AdminListener::~AdminListener() { stop(); }

std::uint16_t AdminListener::port() const { return impl_->boundPort; }

void AdminListener::start() {
  // Queued before the thread starts, since run() returns at once when it has no work.
  impl_->accept();
  impl_->thread = std::thread([this] { impl_->ioc.run(); });
}

void AdminListener::stop() {
  // Makes a second call harmless, such as the destructor's after an explicit stop.
  if (!impl_->thread.joinable()) return;
  impl_->ioc.stop();
  impl_->thread.join();
  // Sessions still held by pending handlers close with the context.
  boost::system::error_code ignored;
  // Closed only after the join, when no other thread can be using the acceptor.
  impl_->acceptor.close(ignored);
}

}  // namespace server
