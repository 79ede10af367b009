/*
 * Runs a whole server inside the calling process, on loopback, with its database and certificate
 * tied to one data folder. Construction prepares the folder, loads the certificate, fills in the
 * options and starts the server; destruction stops it.
 */
#include "cartas/server/embedded.h"

#include <filesystem>
#include <stdexcept>

#include "cartas/server/server.h"
#include "cartas/server/sqlite_storage.h"
#include "cartas/server/tls.h"

namespace server {

Embedded::~Embedded() = default;

namespace {

class EmbeddedServer final : public Embedded {
 public:
  explicit EmbeddedServer(const EmbeddedOptions& options) {
    if (options.dataDir.empty()) throw std::runtime_error("embedded server: no data folder");
    std::filesystem::create_directories(options.dataDir);
    certs_ = loadOrCreateSelfSigned(options.dataDir);
    ServerOptions o;
    o.address = "127.0.0.1";
    // Port 0 leaves the choice of a free port to the system, so callers ask port() for the real
    // one.
    o.port = 0;
    o.storage =
        openSqliteStorage((std::filesystem::path(options.dataDir) / "cartasfc.db").string());
    o.certificatePem = certs_.certificatePem;
    o.privateKeyPem = certs_.privateKeyPem;
    o.accessValue = options.accessValue;
    // One player: a couple of threads are plenty and keep the game's process light.
    o.ioThreads = 1;
    o.workerThreads = 2;
    o.maxConnections = 64;
    // Only its own player reaches it, over loopback: nothing to throttle.
    o.unknownIdsPerMinute = 0;
    o.newAccountsPerHour = 0;
    o.logLevel = LogLevel::kWarn;
    o.logSink = options.logSink;
    server_ = std::make_unique<Server>(std::move(o));
    server_->start();
  }

  // Runs only when the constructor finished, so server_ is set here.
  ~EmbeddedServer() override { server_->stop(); }

  std::uint16_t port() const override { return server_->port(); }
  std::string certificatePem() const override { return certs_.certificatePem; }
  void flushLog() override { server_->flushLog(); }

 private:
  CertificatePair certs_;
  std::unique_ptr<Server> server_;
};

}  // namespace

// Callers need to catch only std::runtime_error for standard exceptions: its subclasses,
// filesystem errors among them, pass through unchanged, while others such as std::bad_alloc are
// rewrapped with their text.
std::unique_ptr<Embedded> Embedded::start(const EmbeddedOptions& options) {
  try {
    return std::make_unique<EmbeddedServer>(options);
  } catch (const std::runtime_error&) {
    throw;
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("embedded server: ") + e.what());
  }
}

}  // namespace server
