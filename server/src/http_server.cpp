#include <malloc.h>
#include <openssl/ssl.h>
#include <sys/resource.h>

#include <utility>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "admin_listener.h"
#include "cartas/server/game_service.h"
#include "cartas/server/rules.h"
#include "cartas/server/server.h"
#include "connections.h"
#include "game_api.h"
#include "log.h"
#include "metrics.h"
#include "readiness.h"
#include "static_files.h"

namespace server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

constexpr std::string_view kGamePrefix = "/resources/prueba/kalto/";
constexpr std::string_view kHealthPath = "/healthz";
constexpr std::string_view kReadyPath = "/readyz";

// TLS 1.2 and 1.3 only. For 1.2 only forward-secret AEAD suites, in our
// order (1.3 has nothing else); no renegotiation, which a client could use
// to make the server redo the expensive half of a handshake at will.
void hardenTls(SSL_CTX* ctx) {
  SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
  SSL_CTX_set_options(ctx, SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE |
                               SSL_OP_NO_COMPRESSION |
                               SSL_OP_NO_SESSION_RESUMPTION_ON_RENEGOTIATION);
  if (SSL_CTX_set_cipher_list(ctx,
                              "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
                              "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
                              "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305") != 1)
    throw std::runtime_error("TLS: no usable cipher suite");
  // An idle connection then holds no TLS record buffers.
  SSL_CTX_set_mode(ctx, SSL_MODE_RELEASE_BUFFERS);
}

// Descriptors kept back from connections: the database (a file, its WAL
// and shared memory for each thread that reads or writes), the log, the
// listener and the event loop's own.
std::size_t descriptorReserve(const ServerOptions& o) {
  return 32 +
         3 * static_cast<std::size_t>(std::max(1, o.ioThreads) + std::max(1, o.workerThreads) + 2);
}

// The connection total the descriptor limit allows, or `wanted` if lower.
std::size_t connectionTotal(const ServerOptions& o, std::size_t& descriptorLimit) {
  rlimit rl{};
  descriptorLimit = 1024;
  if (getrlimit(RLIMIT_NOFILE, &rl) == 0)
    descriptorLimit =
        rl.rlim_cur == RLIM_INFINITY ? 1u << 20 : static_cast<std::size_t>(rl.rlim_cur);
  std::size_t reserve = descriptorReserve(o);
  std::size_t room =
      descriptorLimit > 2 * reserve ? descriptorLimit - reserve : descriptorLimit / 2;
  // The table lets newcomers overlap evicted connections by up to 1/16.
  room -= std::min<std::size_t>(64, room / 16 + 1);
  return std::max<std::size_t>(1, std::min(o.maxConnections, room));
}

ClientKey clientKey(const asio::ip::address& a) {
  ClientKey k{};
  if (a.is_v4()) {
    auto b = a.to_v4().to_bytes();
    std::copy(b.begin(), b.end(), k.begin());
    return k;
  }
  auto v6 = a.to_v6();
  if (v6.is_v4_mapped()) return clientKey(asio::ip::make_address_v4(asio::ip::v4_mapped, v6));
  auto b = v6.to_bytes();
  std::copy(b.begin(), b.begin() + 8, k.begin());
  k[15] = 6;  // apart from every IPv4 key
  return k;
}

bool outOfDescriptors(const beast::error_code& ec) {
  return ec == asio::error::no_descriptors || ec == asio::error::no_buffer_space ||
         ec == asio::error::no_memory || ec.value() == ENFILE;
}

// Sockets and timers bound to one thread's own event loop: no strand, and no
// type-erased executor on every completion.
using Executor = asio::io_context::executor_type;
using Socket = asio::basic_stream_socket<tcp, Executor>;
using Timer = asio::basic_waitable_timer<std::chrono::steady_clock,
                                         asio::wait_traits<std::chrono::steady_clock>, Executor>;

// One network thread: its own event loop, which owns every connection it was
// given from accept to close, so a request never crosses threads on the
// network side and no queue is shared between them.
struct NetThread {
  explicit NetThread(std::size_t i) : index(i) {}
  const std::size_t index;  // also the connection table's shard
  // Declared before the loop, so sessions the loop destroys can still count.
  alignas(64) std::atomic<int> inFlight{0};  // requests read and not yet answered
  std::atomic<std::size_t> connections{0};
  asio::io_context ioc{1};
  asio::executor_work_guard<Executor> work{ioc.get_executor()};
  std::thread thread;
};

}  // namespace

class Server::Impl {
 public:
  explicit Impl(ServerOptions o)
      : opt(std::move(o)),
        log(opt.logLevel, opt.logSink, 1 << 20, opt.logFormat),
        table(connectionTotal(opt, descriptorLimit), opt.maxConnectionsPerClient,
              static_cast<std::size_t>(std::max(1, opt.ioThreads))),
        workers(std::make_unique<asio::thread_pool>(std::max(1, opt.workerThreads))) {
    if (opt.accessValue.empty()) throw std::runtime_error("the access value is not set");
    if (!opt.storage) throw std::runtime_error("no storage given");
    service = std::make_unique<GameService>(
        *opt.storage, rules, opt.clock ? opt.clock : systemClock(),
        [this](const std::string& line) { log.write(LogLevel::kWarn, line); });
    ClientThrottle::Limits limits;
    limits.unknownIdsPerMinute = opt.unknownIdsPerMinute;
    limits.newAccountsPerHour = opt.newAccountsPerHour;
    limits.penalty = opt.unknownIdPenalty;
    api = std::make_unique<GameApi>(*service, opt.accessValue, limits);
    readiness = std::make_unique<Readiness>(*opt.storage);
    if (opt.adminPort) openAdmin();
    if (!opt.webRoot.empty()) web = std::make_unique<StaticFiles>(opt.webRoot);
    if (!opt.plainHttp) {
      sslContext.emplace(ssl::context::tls_server);
      hardenTls(sslContext->native_handle());
      try {
        sslContext->use_certificate_chain(asio::buffer(opt.certificatePem));
        sslContext->use_private_key(asio::buffer(opt.privateKeyPem), ssl::context::pem);
      } catch (const std::exception& e) {
        throw std::runtime_error(std::string("TLS certificate or key unusable: ") + e.what());
      }
    }
    for (std::size_t i = 0; i < table.shards(); ++i) net.push_back(std::make_unique<NetThread>(i));
    // The listener lives on the first thread, which hands each connection
    // to the thread with the fewest.
    asio::io_context& first = net.front()->ioc;
    acceptor = std::make_unique<tcp::acceptor>(first);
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
    acceptPause = std::make_unique<asio::steady_timer>(first);
    trimTimer = std::make_unique<asio::steady_timer>(first);
  }

  ~Impl() { stop(); }

  void start() {
    accept();
    scheduleTrim();
    for (auto& t : net) t->thread = std::thread([&ioc = t->ioc] { ioc.run(); });
    started = true;
    if (table.total() < opt.maxConnections)
      log.write(LogLevel::kWarn, "connection limit lowered to " + std::to_string(table.total()) +
                                     " by the limit of " + std::to_string(descriptorLimit) +
                                     " open files");
    log.write(LogLevel::kInfo, std::string("listening on ") + opt.address + ":" +
                                   std::to_string(boundPort) +
                                   (opt.plainHttp ? " (http)" : " (https)"));
    readiness->serving();
    if (admin) {
      admin->start();
      log.write(LogLevel::kInfo, "admin listening on " + opt.adminAddress + ":" +
                                     std::to_string(admin->port()) + " (http)");
    }
  }

  // Metrics are kept only when someone can read them.
  void openAdmin() {
    metrics = std::make_unique<Metrics>();
    service->setEvents(metrics.get());
    opt.storage->setEvents(metrics.get());
    api->setMetrics(metrics.get());
    admin =
        std::make_unique<AdminListener>(opt.adminAddress, *opt.adminPort,
                                        [this](std::string_view path) { return adminPage(path); });
  }

  AdminListener::Page adminPage(std::string_view path) {
    if (path == "/metrics") {
      Metrics::Snapshot now;
      now.openConnections = static_cast<double>(table.size());
      now.connectionLimit = static_cast<double>(table.total());
      now.logLinesDropped = static_cast<double>(log.droppedLines());
      now.ready = readiness->ready() ? 1 : 0;
      return {200, metrics->text(now), "text/plain; version=0.0.4; charset=utf-8"};
    }
    if (path == kReadyPath) return readyPage();
    if (path == kHealthPath) return {200, "ok\n"};
    return {404, "not found\n"};
  }

  AdminListener::Page readyPage() {
    if (readiness->ready()) return {200, "ready\n"};
    return {503, "not ready\n"};
  }

  // After a flood the connections' memory is free inside the allocator but
  // still counted against the process; hand it back once the crowd is gone.
  void scheduleTrim() {
    trimTimer->expires_after(std::chrono::seconds(2));
    trimTimer->async_wait([this](beast::error_code ec) {
      if (ec) return;
      std::size_t peak = table.takePeak();
      if (peak >= table.size() + 128) malloc_trim(0);
      scheduleTrim();
    });
  }

  void stop() {
    std::unique_lock lock(stopMutex);
    if (stopped) return;
    readiness->draining();
    if (opt.drainTime.count() > 0 && started) {
      log.write(LogLevel::kInfo, "draining for " + std::to_string(opt.drainTime.count()) + " ms");
      std::this_thread::sleep_for(opt.drainTime);
    }
    stopping = true;
    if (acceptor) {
      asio::post(net.front()->ioc, [this] {
        boost::system::error_code ec;
        acceptor->close(ec);
      });
    }
    // Requests already being answered get their reply (with "Connection:
    // close"), for half a second at most; idle connections are simply closed.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (started && requestsInFlight() > 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    for (auto& t : net) t->ioc.stop();
    for (auto& t : net)
      if (t->thread.joinable()) t->thread.join();
    // Queued handlers that have not started are dropped (with the sessions
    // they hold, while the loops those belong to still exist); a running one
    // finishes its (short) transaction first.
    workers->stop();
    workers->join();
    workers.reset();
    // Destroying a loop destroys every session it still holds, which closes
    // their sockets.
    acceptPause.reset();
    trimTimer.reset();
    acceptor.reset();
    net.clear();
    if (admin) admin->stop();
    opt.storage->setEvents(nullptr);
    stopped = true;
    log.write(LogLevel::kInfo, "stopped");
    log.stop();
    stoppedCv.notify_all();
  }

  void wait() {
    std::unique_lock lock(stopMutex);
    stoppedCv.wait(lock, [this] { return stopped; });
  }

  int requestsInFlight() const {
    int n = 0;
    for (const auto& t : net) n += t->inFlight.load();
    return n;
  }
  NetThread& fewestConnections() {
    NetThread* best = net.front().get();
    for (std::size_t k = 0; k < net.size(); ++k) {
      NetThread* t = net[(nextThread + k) % net.size()].get();
      if (t->connections.load(std::memory_order_relaxed) <
          best->connections.load(std::memory_order_relaxed))
        best = t;
    }
    nextThread = (best->index + 1) % net.size();  // ties go round
    return *best;
  }

  void accept();
  void admit(NetThread& home, Socket socket);

  ServerOptions opt;
  std::size_t descriptorLimit = 0;  // set while `table` is made
  Logger log;
  ConnectionTable table;
  WarnOncePerInterval refusedPerClient{log, "connections refused: too many from one address"};
  WarnOncePerInterval refusedFull{log, "connections refused: connection limit reached"};
  WarnOncePerInterval acceptFailed{log, "accept failed"};
  Rules rules;
  std::unique_ptr<GameService> service;
  std::unique_ptr<GameApi> api;
  std::unique_ptr<Readiness> readiness;
  std::unique_ptr<Metrics> metrics;  // with the admin listener only
  std::unique_ptr<AdminListener> admin;
  std::unique_ptr<StaticFiles> web;        // null unless a web root was given
  std::optional<ssl::context> sslContext;  // outlives every stream (declared before the loops)
  std::atomic<bool> stopping{false};
  std::vector<std::unique_ptr<NetThread>> net;
  std::size_t nextThread = 0;  // on the listener's thread only
  bool started = false;
  std::unique_ptr<tcp::acceptor> acceptor;
  std::unique_ptr<asio::steady_timer> acceptPause, trimTimer;
  std::uint16_t boundPort = 0;
  std::unique_ptr<asio::thread_pool> workers;
  std::mutex stopMutex;
  std::condition_variable stoppedCv;
  bool stopped = false;
};

namespace {

using PlainStream = Socket;
using TlsStream = beast::ssl_stream<Socket>;

// How a connection ended without a request to answer: the peer left, the
// time-out struck, or the server is closing it. None of these is a bad request.
bool quietEnd(const beast::error_code& ec) {
  return ec == http::error::end_of_stream || ec == beast::error::timeout ||
         ec == asio::error::operation_aborted || ec == asio::error::eof ||
         ec == asio::error::connection_reset || ec == asio::error::broken_pipe ||
         ec == asio::error::bad_descriptor || ec == ssl::error::stream_truncated;
}

// RFC 9112: a request may carry Transfer-Encoding only with "chunked" last,
// and never together with Content-Length. Anything else cannot be framed the
// same way by every proxy in the path, so its end (and with it the start of
// the next request) is in doubt: such a request is refused and the connection
// closed. The only coding this server knows is chunked, so that is all it takes.
bool framingAmbiguous(const http::request_parser<http::empty_body>::value_type& h) {
  bool length = h.count(http::field::content_length) > 0;
  std::size_t codings = 0;
  bool chunkedOnly = true;
  auto [from, to] = h.equal_range(http::field::transfer_encoding);
  for (auto f = from; f != to; ++f) {
    for (auto token : http::token_list(f->value())) {
      ++codings;
      chunkedOnly = chunkedOnly && beast::iequals(token, "chunked");
    }
  }
  if (h.count(http::field::transfer_encoding) == 0) return false;
  return length || codings != 1 || !chunkedOnly;
}

template <class Stream>
class Session final : public Evictable, public std::enable_shared_from_this<Session<Stream>> {
 public:
  template <class... Args>
  Session(Server::Impl& srv, NetThread& home, std::uint64_t id, const ClientKey& client,
          const asio::ip::address& peer, Args&&... args)
      : srv_(srv),
        home_(home),
        id_(id),
        client_(client),
        peer_(peer),
        stream_(std::forward<Args>(args)...),
        timer_(socket().get_executor()) {
    ++home_.connections;
  }

  ~Session() {
    if (answering_) --home_.inFlight;  // dropped at shutdown before its reply
    --home_.connections;
    srv_.table.release(id_);
  }

  // On the home thread.
  void run() {
    srv_.table.attach(id_, this->weak_from_this());
    srv_.table.idle(id_);
    if constexpr (std::is_same_v<Stream, TlsStream>) {
      expireIn(srv_.opt.handshakeTimeout);
      stream_.async_handshake(ssl::stream_base::server,
                              [self = this->shared_from_this()](beast::error_code ec) {
                                // Scanners, time-outs, old protocols: nothing to answer.
                                if (ec) {
                                  if (auto* m = self->srv_.metrics.get()) m->tlsHandshakeFailed();
                                  return self->debug("TLS handshake failed", ec);
                                }
                                self->read();
                              });
    } else {
      read();
    }
  }

  // The connection table wants this idle connection's slot.
  void evict() override {
    asio::post(timer_.get_executor(), [weak = this->weak_from_this()] {
      if (auto self = weak.lock()) self->closeSocket();
    });
  }

 private:
  Socket& socket() { return beast::get_lowest_layer(stream_); }
  void closeSocket() {
    beast::error_code ignored;
    socket().close(ignored);
  }

  // The one timer of the connection, refreshed lazily: each step only moves
  // the deadline (a clock read), and the timer, once it wakes, sleeps again
  // until the deadline if that has moved meanwhile. So it is set about once
  // per time-out instead of on every read and write. A deadline earlier than
  // the one the timer waits for (closing) sets it at once.
  void expireIn(std::chrono::steady_clock::duration d) {
    deadline_ = std::chrono::steady_clock::now() + d;
    if (!timerSet_ || deadline_ < timerAt_) setTimer();
  }
  // While a request is being answered nothing is waited for from the peer.
  void noDeadline() { deadline_ = std::chrono::steady_clock::time_point::max(); }

  void setTimer() {
    timerSet_ = true;
    timerAt_ = deadline_;
    timer_.expires_at(deadline_);
    // The timer does not keep the connection: once nothing else does, the
    // session goes and takes the timer with it.
    timer_.async_wait([weak = this->weak_from_this()](beast::error_code ec) {
      if (ec) return;  // set again meanwhile, or the connection is going
      if (auto self = weak.lock()) self->onTimer();
    });
  }

  void onTimer() {
    timerSet_ = false;
    if (deadline_ == std::chrono::steady_clock::time_point::max()) return;
    if (std::chrono::steady_clock::now() < deadline_) return setTimer();
    // Whatever waits on the socket ends with operation_aborted.
    timedOut_ = true;
    closeSocket();
  }
  void debug(const char* what, const beast::error_code& ec) {
    if (srv_.log.enabled(LogLevel::kDebug))
      srv_.log.write(LogLevel::kDebug, std::string(what) + ": " + ec.message());
  }

  void read() {
    srv_.table.idle(id_);
    if (buffer_.size() == 0 && buffer_.capacity() > 4096) buffer_.shrink_to_fit();
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(srv_.opt.maxHeaderBytes));
    parser_->body_limit(1024);
    expireIn(srv_.opt.idleTimeout);
    // The header first, so that its framing is checked before any body is.
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                              self->onHeader(ec);
                            });
  }

  void onHeader(beast::error_code ec) {
    if (!ec && framingAmbiguous(parser_->get())) return refuse(400, "bad request\n");
    if (ec) return onRead(ec);
    http::async_read(
        stream_, buffer_, *parser_,
        [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
  }

  // Answers and closes: what follows on the connection is not trusted.
  void refuse(int status, const char* body) {
    srv_.table.busy(id_);
    started_ = std::chrono::steady_clock::now();
    ++home_.inFlight;
    answering_ = true;
    noDeadline();
    keepAlive_ = false;
    endpoint_ = "-";
    send(status, body);
  }

  void onRead(beast::error_code ec) {
    if (quietEnd(ec)) {
      // Mid-request a client simply leaving is worth a debug line at most.
      if (timedOut_)
        debug("connection ended", beast::error::timeout);
      else if (ec != http::error::end_of_stream && ec != asio::error::operation_aborted)
        debug("connection ended", ec);
      return close();
    }
    if (ec) {
      if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
        return refuse(431, "request too large\n");
      return refuse(400, "bad request\n");
    }
    srv_.table.busy(id_);
    started_ = std::chrono::steady_clock::now();
    ++home_.inFlight;
    answering_ = true;
    noDeadline();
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
    if (path == kReadyPath) {
      endpoint_ = "readyz";
      if (req.method() != http::verb::get) return send(405, "method not allowed\n");
      // Asking the database may wait on the network (PostgreSQL).
      asio::post(*srv_.workers, [self = this->shared_from_this()] {
        auto page = self->srv_.readyPage();
        asio::post(self->timer_.get_executor(), [self, page = std::move(page)]() mutable {
          self->send(page.status, page.body);
        });
      });
      return;
    }
    endpoint_ = "-";
    if (srv_.web && path.substr(0, kGamePrefix.size()) != kGamePrefix) {
      endpoint_ = "static";
      res_ = srv_.web->answer(req, path);
      return write();
    }
    if (path.substr(0, kGamePrefix.size()) != kGamePrefix || path.size() < kGamePrefix.size() + 5 ||
        path.substr(path.size() - 4) != ".php") {
      return send(404, "not found\n");
    }
    std::string_view name = path.substr(kGamePrefix.size(), path.size() - kGamePrefix.size() - 4);
    if (!GameApi::isEndpoint(name)) return send(404, "not found\n");
    endpoint_ = std::string(name);
    if (req.method() != http::verb::get) return send(405, "method not allowed\n");

    // A read is a few tens of microseconds against a WAL snapshot and never
    // waits for the writer, so it is answered right here (a login that finds
    // its account as it is, too); a write may wait for a durable commit and
    // goes to the handler threads, as does every request when reads wait on
    // a database server.
    if (!srv_.opt.readsOnWorkers) {
      if (auto reply = runWithoutWaiting(endpoint_, query)) return send(reply->status, reply->body);
    }
    asio::post(*srv_.workers, [self = this->shared_from_this(), name = std::string(name),
                               query = std::string(query)] {
      Reply reply = self->run(name, query);
      asio::post(self->timer_.get_executor(), [self, reply = std::move(reply)]() mutable {
        self->send(reply.status, reply.body);
      });
    });
  }

  Reply run(const std::string& name, std::string_view query) {
    try {
      return srv_.api->handle(name, query, client_);
    } catch (const std::exception& e) {
      srv_.log.write(LogLevel::kError, "endpoint=" + name + " failed: " + e.what());
      return Reply{500, "internal error\n"};
    }
  }
  std::optional<Reply> runWithoutWaiting(const std::string& name, std::string_view query) {
    try {
      return srv_.api->handleWithoutWaiting(name, query, client_);
    } catch (const std::exception& e) {
      srv_.log.write(LogLevel::kError, "endpoint=" + name + " failed: " + e.what());
      return Reply{500, "internal error\n"};
    }
  }

  // The game's replies, /healthz and the refusals: one buffer, header and
  // body, put together here and kept from one reply to the next. Beast's
  // serializer walks a view of every field and buffer on each write, which
  // showed as the largest part of the server's own time on the squad read.
  void send(int status, std::string_view body) {
    keepAlive_ = keepAlive_ && !srv_.stopping && !srv_.readiness->isDraining();
    status_ = status;
    bodyBytes_ = body.size();
    char number[24];
    auto digits = [&number](std::size_t n) {
      return std::string_view(number, std::to_chars(number, number + sizeof number, n).ptr);
    };
    out_.clear();
    out_.append("HTTP/1.1 ").append(digits(static_cast<std::size_t>(status))).append(" ");
    auto reason = http::obsolete_reason(static_cast<http::status>(status));
    out_.append(reason.data(), reason.size());
    out_.append(
        "\r\nContent-Type: text/plain; charset=utf-8\r\nCache-Control: no-store\r\n"
        "Content-Length: ");
    out_.append(digits(body.size()));
    out_.append(keepAlive_ ? "\r\n\r\n" : "\r\nConnection: close\r\n\r\n");
    out_.append(body);
    expireIn(srv_.opt.idleTimeout);
    asio::async_write(stream_, asio::buffer(out_),
                      [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                        self->onWrite(ec);
                      });
  }

  // Sends res_ as it stands (a static file).
  void write() {
    // While draining, clients are sent to reconnect (through the balancer).
    keepAlive_ = keepAlive_ && !srv_.stopping && !srv_.readiness->isDraining();
    res_.keep_alive(keepAlive_);
    status_ = static_cast<int>(res_.result_int());
    bodyBytes_ = res_.body().size();
    expireIn(srv_.opt.idleTimeout);
    http::async_write(stream_, res_,
                      [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                        self->onWrite(ec);
                      });
  }

  void onWrite(beast::error_code ec) {
    if (answering_) {
      answering_ = false;
      --home_.inFlight;
    }
    // A file's or a large reply's buffer is not kept for the life of the connection.
    if (!res_.body().empty()) res_ = {};
    if (out_.capacity() > 16384) std::string().swap(out_);
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_)
            .count();
    if (auto* m = srv_.metrics.get())
      m->request(Metrics::endpointIndex(endpoint_), status_, ms / 1000);
    if (srv_.log.enabled(LogLevel::kInfo))
      srv_.log.request({endpoint_, status_, ms, bodyBytes_,
                        srv_.log.json() ? peer_.to_string() : std::string()});
    if (ec || !keepAlive_) return close();
    read();
  }

  void close() {
    if constexpr (std::is_same_v<Stream, TlsStream>) {
      expireIn(std::chrono::seconds(2));
      stream_.async_shutdown([self = this->shared_from_this()](beast::error_code) {
        beast::error_code ignored;
        self->socket().shutdown(tcp::socket::shutdown_both, ignored);
      });
    } else {
      // Stop sending, then read and discard until the peer closes too, so
      // that what it still sends cannot turn our close into a reset that
      // would destroy the last reply before the peer has read it.
      beast::error_code ec;
      stream_.shutdown(tcp::socket::shutdown_send, ec);
      if (ec) return;
      expireIn(std::chrono::seconds(2));
      drain();
    }
  }

  void drain() {
    buffer_.clear();
    stream_.async_read_some(buffer_.prepare(512),
                            [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                              if (!ec) self->drain();
                            });
  }

  Server::Impl& srv_;
  NetThread& home_;
  const std::uint64_t id_;
  const ClientKey client_;
  const asio::ip::address peer_;  // for the log
  Stream stream_;
  Timer timer_;
  std::chrono::steady_clock::time_point deadline_, timerAt_;
  bool timerSet_ = false;
  bool timedOut_ = false;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::empty_body>> parser_;
  http::response<http::string_body> res_;  // a static file being sent
  std::string out_;                        // any other reply being sent
  int status_ = 0;
  std::size_t bodyBytes_ = 0;
  std::chrono::steady_clock::time_point started_;
  std::string endpoint_ = "-";
  bool keepAlive_ = true;
  bool answering_ = false;
};

}  // namespace

void Server::Impl::accept() {
  NetThread& home = fewestConnections();
  acceptor->async_accept(home.ioc, [this, &home](beast::error_code ec, Socket socket) {
    if (ec) {
      if (ec == asio::error::operation_aborted || !acceptor->is_open()) return;
      acceptFailed.note(ec.message());
      // Out of descriptors or memory the next accept fails the same way at
      // once: pause instead of spinning (the pending clients wait in the
      // listen queue meanwhile).
      if (outOfDescriptors(ec)) {
        acceptPause->expires_after(std::chrono::milliseconds(20));
        acceptPause->async_wait([this](beast::error_code e) {
          if (!e) accept();
        });
        return;
      }
    } else {
      admit(home, std::move(socket));
    }
    accept();
  });
}

void Server::Impl::admit(NetThread& home, Socket socket) {
  beast::error_code ec;
  auto peer = socket.remote_endpoint(ec);
  if (ec) return;  // already gone
  std::uint64_t id = 0;
  ClientKey client = clientKey(peer.address());
  switch (table.admit(client, home.index, id)) {
    case ConnectionTable::Admission::kClientFull:
      if (metrics) metrics->connectionRefused(Metrics::Refusal::kPerAddress);
      refusedPerClient.note("limit " + std::to_string(table.perClient()));
      return;  // the socket closes as it goes out of scope
    case ConnectionTable::Admission::kServerFull:
      if (metrics) metrics->connectionRefused(Metrics::Refusal::kServerFull);
      refusedFull.note("limit " + std::to_string(table.total()));
      return;
    case ConnectionTable::Admission::kAdmitted:
      break;
  }
  socket.set_option(tcp::no_delay(true), ec);
  // From here on the connection is its thread's alone.
  if (sslContext) {
    auto s = std::make_shared<Session<TlsStream>>(*this, home, id, client, peer.address(),
                                                  std::move(socket), *sslContext);
    asio::post(home.ioc, [s] { s->run(); });
  } else {
    auto s = std::make_shared<Session<PlainStream>>(*this, home, id, client, peer.address(),
                                                    std::move(socket));
    asio::post(home.ioc, [s] { s->run(); });
  }
}

Server::Server(ServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}
Server::~Server() = default;
std::uint16_t Server::port() const { return impl_->boundPort; }
std::uint16_t Server::adminPort() const { return impl_->admin ? impl_->admin->port() : 0; }
void Server::start() { impl_->start(); }
void Server::stop() { impl_->stop(); }
void Server::wait() { impl_->wait(); }
void Server::flushLog() { impl_->log.flush(std::chrono::seconds(2)); }

}  // namespace server
