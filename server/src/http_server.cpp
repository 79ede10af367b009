#include <utility>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "cartas/server/game_service.h"
#include "cartas/server/rules.h"
#include "cartas/server/server.h"
#include "game_api.h"

namespace server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

constexpr std::string_view kGamePrefix = "/resources/prueba/kalto/";
constexpr std::string_view kHealthPath = "/healthz";

// Lines are collected in memory and written by a flusher thread, so a
// request never waits for a write to the log file while holding the lock
// that every other request needs too.
class Logger {
 public:
  Logger(LogLevel level, std::function<void(std::string_view)> sink)
      : level_(level), sink_(std::move(sink)) {
    if (!sink_) flusher_ = std::thread([this] { flushLoop(); });
  }
  ~Logger() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    if (flusher_.joinable()) flusher_.join();
  }

  bool enabled(LogLevel l) const { return l <= level_; }

  void write(LogLevel l, const std::string& message) {
    if (!enabled(l)) return;
    static constexpr const char* kNames[] = {"ERROR", "WARN", "INFO", "DEBUG"};
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    int ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
    std::lock_guard lock(mutex_);
    if (sink_) {
      sink_(std::string(stamp) + kNames[static_cast<int>(l)] + " " + message);
      return;
    }
    pending_ += stamp;
    pending_ += kNames[static_cast<int>(l)];
    pending_ += ' ';
    pending_ += message;
    pending_ += '\n';
    if (l <= LogLevel::kWarn || pending_.size() > 64 * 1024) wake_.notify_one();
  }

 private:
  void flushLoop() {
    std::string out;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait_for(lock, std::chrono::milliseconds(100));
      out.swap(pending_);
      bool last = stopping_;
      lock.unlock();
      if (!out.empty()) {
        std::fwrite(out.data(), 1, out.size(), stderr);
        std::fflush(stderr);
        out.clear();
      }
      if (last) return;
      lock.lock();
    }
  }

  LogLevel level_;
  std::function<void(std::string_view)> sink_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::string pending_;
  bool stopping_ = false;
  std::thread flusher_;
};

}  // namespace

class Server::Impl {
 public:
  explicit Impl(ServerOptions o)
      : opt(std::move(o)), log(opt.logLevel, opt.logSink), workers(std::max(1, opt.workerThreads)) {
    if (opt.accessValue.empty()) throw std::runtime_error("the access value is not set");
    if (!opt.storage) throw std::runtime_error("no storage given");
    service = std::make_unique<GameService>(*opt.storage, rules, opt.clock ? opt.clock : systemClock());
    api = std::make_unique<GameApi>(*service, opt.accessValue);
    if (!opt.plainHttp) {
      sslContext.emplace(ssl::context::tls_server);
      sslContext->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                              ssl::context::no_sslv3 | ssl::context::no_tlsv1 |
                              ssl::context::no_tlsv1_1 | ssl::context::single_dh_use);
      try {
        sslContext->use_certificate_chain(asio::buffer(opt.certificatePem));
        sslContext->use_private_key(asio::buffer(opt.privateKeyPem), ssl::context::pem);
      } catch (const std::exception& e) {
        throw std::runtime_error(std::string("TLS certificate or key unusable: ") + e.what());
      }
    }
    ioc = std::make_unique<asio::io_context>(std::max(1, opt.ioThreads));
    acceptor = std::make_unique<tcp::acceptor>(*ioc);
    boost::system::error_code ec;
    auto address = asio::ip::make_address(opt.address, ec);
    if (ec) throw std::runtime_error("bad listen address " + opt.address);
    tcp::endpoint ep(address, opt.port);
    acceptor->open(ep.protocol(), ec);
    if (!ec) acceptor->set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor->bind(ep, ec);
    if (!ec) acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (ec)
      throw std::runtime_error("cannot listen on " + opt.address + ":" + std::to_string(opt.port) +
                               ": " + ec.message());
    boundPort = acceptor->local_endpoint().port();
  }

  ~Impl() { stop(); }

  void start() {
    accept();
    for (int i = 0; i < std::max(1, opt.ioThreads); ++i)
      threads.emplace_back([this] { ioc->run(); });
    log.write(LogLevel::kInfo, std::string("listening on ") + opt.address + ":" +
                                   std::to_string(boundPort) + (opt.plainHttp ? " (http)" : " (https)"));
  }

  void stop() {
    std::unique_lock lock(stopMutex);
    if (stopped) return;
    stopping = true;
    if (acceptor) {
      asio::post(*ioc, [this] {
        boost::system::error_code ec;
        acceptor->close(ec);
      });
    }
    // Requests already being answered get their reply (with "Connection:
    // close"), for half a second at most; idle connections are simply closed.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (!threads.empty() && inFlight.load() > 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (ioc) ioc->stop();
    for (auto& t : threads) t.join();
    threads.clear();
    // Queued handlers that have not started are dropped; a running one
    // finishes its (short) transaction first.
    workers.stop();
    workers.join();
    // Destroying the context destroys every session it still holds, which
    // closes their sockets.
    acceptor.reset();
    ioc.reset();
    stopped = true;
    log.write(LogLevel::kInfo, "stopped");
    stoppedCv.notify_all();
  }

  void wait() {
    std::unique_lock lock(stopMutex);
    stoppedCv.wait(lock, [this] { return stopped; });
  }

  void accept();

  ServerOptions opt;
  Logger log;
  Rules rules;
  std::unique_ptr<GameService> service;
  std::unique_ptr<GameApi> api;
  std::optional<ssl::context> sslContext;  // outlives every stream (declared before ioc)
  std::atomic<std::size_t> connections{0};
  std::atomic<int> inFlight{0};  // requests read and not yet answered
  std::atomic<bool> stopping{false};
  std::unique_ptr<asio::io_context> ioc;
  std::unique_ptr<tcp::acceptor> acceptor;
  std::uint16_t boundPort = 0;
  std::vector<std::thread> threads;
  asio::thread_pool workers;
  std::mutex stopMutex;
  std::condition_variable stoppedCv;
  bool stopped = false;
};

namespace {

using PlainStream = beast::tcp_stream;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

template <class Stream>
class Session : public std::enable_shared_from_this<Session<Stream>> {
 public:
  template <class... Args>
  Session(Server::Impl& srv, Args&&... args) : srv_(srv), stream_(std::forward<Args>(args)...) {}

  ~Session() {
    if (answering_) --srv_.inFlight;  // dropped at shutdown before its reply
    --srv_.connections;
  }

  void run() {
    if constexpr (std::is_same_v<Stream, TlsStream>) {
      beast::get_lowest_layer(stream_).expires_after(srv_.opt.handshakeTimeout);
      stream_.async_handshake(ssl::stream_base::server,
                              [self = this->shared_from_this()](beast::error_code ec) {
                                if (ec) return;  // scanners, time-outs: nothing to answer
                                self->read();
                              });
    } else {
      asio::dispatch(stream_.get_executor(), [self = this->shared_from_this()] { self->read(); });
    }
  }

 private:
  void read() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(srv_.opt.maxHeaderBytes));
    parser_->body_limit(1024);
    beast::get_lowest_layer(stream_).expires_after(srv_.opt.idleTimeout);
    http::async_read(stream_, buffer_, *parser_,
                     [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                       self->onRead(ec);
                     });
  }

  void onRead(beast::error_code ec) {
    if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
        ec == asio::error::operation_aborted || ec == asio::error::eof) {
      return close();
    }
    started_ = std::chrono::steady_clock::now();
    ++srv_.inFlight;
    answering_ = true;
    if (ec) {
      keepAlive_ = false;
      endpoint_ = "-";
      if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
        return send(431, "request too large\n");
      return send(400, "bad request\n");
    }
    auto req = parser_->release();
    keepAlive_ = req.keep_alive() && !srv_.stopping;
    std::string_view target(req.target().data(), req.target().size());
    std::string_view path = target.substr(0, target.find('?'));
    std::string_view query;
    if (path.size() < target.size()) query = target.substr(path.size() + 1);

    if (path == kHealthPath) {
      endpoint_ = "healthz";
      if (req.method() != http::verb::get) return send(405, "method not allowed\n");
      return send(200, "ok\n");
    }
    endpoint_ = "-";
    if (path.substr(0, kGamePrefix.size()) != kGamePrefix || path.size() < kGamePrefix.size() + 5 ||
        path.substr(path.size() - 4) != ".php") {
      return send(404, "not found\n");
    }
    std::string_view name = path.substr(kGamePrefix.size(), path.size() - kGamePrefix.size() - 4);
    if (!GameApi::isEndpoint(name)) return send(404, "not found\n");
    endpoint_ = std::string(name);
    if (req.method() != http::verb::get) return send(405, "method not allowed\n");

    // A read is a few tens of microseconds against a WAL snapshot and never
    // waits for the writer, so it is answered right here; a write may wait
    // for a durable commit and goes to the handler threads.
    if (GameApi::isReadOnly(name)) {
      Reply reply = run(endpoint_, query);
      return send(reply.status, std::move(reply.body));
    }
    asio::post(srv_.workers, [self = this->shared_from_this(), name = std::string(name),
                              query = std::string(query)] {
      Reply reply = self->run(name, query);
      asio::post(self->stream_.get_executor(), [self, reply = std::move(reply)]() mutable {
        self->send(reply.status, std::move(reply.body));
      });
    });
  }

  Reply run(const std::string& name, std::string_view query) {
    try {
      return srv_.api->handle(name, query);
    } catch (const std::exception& e) {
      srv_.log.write(LogLevel::kError, "endpoint=" + name + " failed: " + e.what());
      return Reply{500, "internal error\n"};
    }
  }

  void send(int status, std::string body) {
    res_ = {};
    res_.result(static_cast<http::status>(status));
    res_.version(11);
    res_.set(http::field::content_type, "text/plain; charset=utf-8");
    res_.set(http::field::cache_control, "no-store");
    keepAlive_ = keepAlive_ && !srv_.stopping;
    res_.keep_alive(keepAlive_);
    res_.body() = std::move(body);
    res_.prepare_payload();
    beast::get_lowest_layer(stream_).expires_after(srv_.opt.idleTimeout);
    http::async_write(stream_, res_,
                      [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                        self->onWrite(ec);
                      });
  }

  void onWrite(beast::error_code ec) {
    if (answering_) {
      answering_ = false;
      --srv_.inFlight;
    }
    if (srv_.log.enabled(LogLevel::kInfo)) {
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                            started_)
                      .count();
      char line[160];
      std::snprintf(line, sizeof line, "request endpoint=%s status=%d time_ms=%.3f",
                    endpoint_.c_str(), res_.result_int(), ms);
      srv_.log.write(LogLevel::kInfo, line);
    }
    if (ec || !keepAlive_) return close();
    read();
  }

  void close() {
    beast::error_code ec;
    if constexpr (std::is_same_v<Stream, TlsStream>) {
      beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(2));
      stream_.async_shutdown([self = this->shared_from_this()](beast::error_code) {
        beast::error_code ignored;
        beast::get_lowest_layer(self->stream_).socket().shutdown(tcp::socket::shutdown_both,
                                                                 ignored);
      });
    } else {
      stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    }
  }

  Server::Impl& srv_;
  Stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::empty_body>> parser_;
  http::response<http::string_body> res_;
  std::chrono::steady_clock::time_point started_;
  std::string endpoint_ = "-";
  bool keepAlive_ = true;
  bool answering_ = false;
};

}  // namespace

void Server::Impl::accept() {
  acceptor->async_accept(asio::make_strand(*ioc), [this](beast::error_code ec, tcp::socket socket) {
    if (ec) {
      if (ec == asio::error::operation_aborted || !acceptor->is_open()) return;
      log.write(LogLevel::kWarn, "accept failed: " + ec.message());
    } else if (connections.load() >= opt.maxConnections) {
      log.write(LogLevel::kWarn, "connection refused: limit reached");
      beast::error_code ignored;
      socket.close(ignored);
    } else {
      ++connections;
      socket.set_option(tcp::no_delay(true), ec);
      if (sslContext) {
        std::make_shared<Session<TlsStream>>(*this, std::move(socket), *sslContext)->run();
      } else {
        std::make_shared<Session<PlainStream>>(*this, std::move(socket))->run();
      }
    }
    accept();
  });
}

Server::Server(ServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}
Server::~Server() = default;
std::uint16_t Server::port() const { return impl_->boundPort; }
void Server::start() { impl_->start(); }
void Server::stop() { impl_->stop(); }
void Server::wait() { impl_->wait(); }

}  // namespace server
