#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace server {

struct EmbeddedOptions {
  std::string dataDir;      // folder for the database and the generated certificate/key
  std::string accessValue;  // the client's build setting
  // Receives the server's warning lines (without newline); stderr when empty.
  std::function<void(std::string_view)> logSink;
};

class Embedded {
 public:
  // Starts the HTTPS server on 127.0.0.1 on a free port; throws std::runtime_error on failure.
  static std::unique_ptr<Embedded> start(const EmbeddedOptions& options);
  virtual ~Embedded();  // stops the server and joins its threads
  virtual std::uint16_t port() const = 0;
  virtual std::string certificatePem() const = 0;  // the self-signed certificate to pin
  // Waits (briefly) until every log line so far has reached the sink.
  virtual void flushLog() = 0;
};

}  // namespace server
