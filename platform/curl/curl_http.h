#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/http.h"

namespace platform {

struct CurlHttpOptions {
  // PEM certificate trusted as the only authority (the embedded server's own).
  std::string pinnedCertPem;
  // A CA bundle file to trust instead of the system's; empty for the system's.
  std::string caFile;
  // Upper limit of one transfer, so that abandoned requests never pile up.
  long timeoutSeconds = 30;
  long connectTimeoutSeconds = 10;
};

// HTTPS GETs on libcurl's multi interface, advanced once a frame by poll() and
// never blocking the loop. Certificate and host checks are always on.
class CurlHttpClient : public HttpClient {
 public:
  explicit CurlHttpClient(CurlHttpOptions options = {});
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  int get(const std::string& url) override;
  void poll(std::vector<HttpEvent>& out) override;
  int inFlight() const { return static_cast<int>(transfers_.size()); }

 private:
  struct Transfer;
  CurlHttpOptions options_;
  void* multi_ = nullptr;
  std::map<void*, std::unique_ptr<Transfer>> transfers_;
  std::vector<HttpEvent> immediate_;
  int next_ = 0;
};

}  // namespace platform
