#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/http.h"

namespace platform {

// GETs through the browser's fetch, always to the origin that served the page:
// the scheme and host of a URL are dropped and its path and query kept, so the
// browser checks the site's certificate itself and no cross-origin rules come
// into play. Replies are collected by the browser's event loop between frames
// and handed out by poll(); nothing waits.
class FetchHttpClient : public HttpClient {
 public:
  explicit FetchHttpClient(int timeoutMs = 30000);
  ~FetchHttpClient() override;
  FetchHttpClient(const FetchHttpClient&) = delete;
  FetchHttpClient& operator=(const FetchHttpClient&) = delete;

  int get(const std::string& url) override;
  void poll(std::vector<HttpEvent>& out) override;

  struct Inbox {
    std::vector<HttpEvent> done;
  };

 private:
  std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
  int timeoutMs_;
  int next_ = 0;
};

// "https://host:port/a/b?c" -> "/a/b?c"; a URL without a scheme is kept.
std::string sameOriginPath(const std::string& url);

}  // namespace platform
