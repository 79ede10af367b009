#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cartas/server/game_service.h"
#include "cartas/server/storage.h"

namespace server {

enum class LogLevel { kError = 0, kWarn = 1, kInfo = 2, kDebug = 3 };
// Plain lines for people, or one JSON object a line for log shippers.
enum class LogFormat { kPlain, kJson };

struct ServerOptions {
  std::string address = "127.0.0.1";
  std::uint16_t port = 8443;  // 0 picks a free port
  // Where the game's state lives; required. The caller opens it (see
  // openStorage in open_storage.h) and may share it with other servers.
  std::shared_ptr<Storage> storage;
  Clock clock;                 // milliseconds since the epoch; the system clock when empty
  bool plainHttp = false;      // for deployments behind a TLS-terminating proxy
  std::string certificatePem;  // PEM text, used unless plainHttp
  std::string privateKeyPem;
  std::string accessValue;  // must be non-empty
  int ioThreads = 4;
  int workerThreads = 32;  // run the writes; mostly waiting for a shared commit
  // Reads go to the worker threads too: for a storage whose reads wait on
  // the network (PostgreSQL) rather than a local file.
  bool readsOnWorkers = false;
  // Open connections at most; lowered at start to what the process's
  // descriptor limit allows beside the database and the log.
  std::size_t maxConnections = 4096;
  // Open connections per client address (per /64 for IPv6). A player's
  // client uses a few; a household or a small office behind one address
  // stays far below this.
  std::size_t maxConnectionsPerClient = 64;
  // Per client address: requests naming ids with no account (past this many
  // a minute the address gets 429 on every endpoint for five minutes), and
  // new accounts an hour (after a first ten). 0 lifts a limit.
  int unknownIdsPerMinute = 30;
  int newAccountsPerHour = 60;
  std::chrono::milliseconds unknownIdPenalty{300000};
  std::size_t maxHeaderBytes = 16 * 1024;  // request line and headers together
  std::chrono::milliseconds idleTimeout{30000};
  std::chrono::milliseconds handshakeTimeout{10000};
  LogLevel logLevel = LogLevel::kInfo;
  LogFormat logFormat = LogFormat::kPlain;
  // The operator's listener (plain HTTP: /metrics, /readyz, /healthz), never
  // on the players' port; off unless a port is given (0 picks a free one).
  std::string adminAddress = "127.0.0.1";
  std::optional<std::uint16_t> adminPort;
  // How long a stop keeps serving with /readyz at 503 before the listener
  // closes, so that a balancer has moved players elsewhere by then.
  std::chrono::milliseconds drainTime{0};
  // A folder of static files (the game built for browsers) served beside the
  // endpoints from the same origin; empty serves none. Read once at start.
  std::string webRoot;
  // Receives finished log lines (without newline); stderr when empty.
  std::function<void(std::string_view)> logSink;
};

// The game server: binds in the constructor, serves from start() until stop().
class Server {
 public:
  explicit Server(ServerOptions options);  // throws std::runtime_error
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  std::uint16_t port() const;
  std::uint16_t adminPort() const;  // 0 without an admin listener
  void start();                     // returns at once; threads serve in the background
  void stop();                      // closes the listener and every connection, joins all threads
  void wait();                      // blocks until stop() has been called and finished
  // Waits (briefly) until every log line so far has been written or dropped.
  void flushLog();

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace server
