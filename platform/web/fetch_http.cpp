#include "platform/web/fetch_http.h"

#include <emscripten.h>

#include <cstddef>

namespace platform {

namespace {
// A game reply is small; anything huge is not one of ours.
constexpr std::size_t kMaxBody = 8u << 20;
// A transfer that never reached the server (offline, refused, timed out).
constexpr int kTransportFailure = 1000;

struct Pending {
  std::weak_ptr<FetchHttpClient::Inbox> inbox;  // a client gone by the reply is not written to
  int id;
};

// The body is copied into the module's memory for the moment of the call.
// What follows is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, cartas_fetch_start, (void* pending, const char* url, int timeoutMs), {
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), timeoutMs);
  fetch(UTF8ToString(url), {credentials: 'same-origin', cache: 'no-store', signal: abort.signal})
      .then(r => r.arrayBuffer().then(b => [r.status, b]))
      .then(([status, b]) => {
        clearTimeout(timer);
        const n = b.byteLength;
        const p = _malloc(n + 1);
        HEAPU8.set(new Uint8Array(b), p);
        _cartas_fetch_done(pending, status, p, n);
        _free(p);
      })
      .catch(() => {
        clearTimeout(timer);
        _cartas_fetch_done(pending, 0, 0, 0);
      });
});
// clang-format on
}  // namespace

std::string sameOriginPath(const std::string& url) {
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  const auto path = url.find('/', scheme + 3);
  return path == std::string::npos ? "/" : url.substr(path);
}

FetchHttpClient::FetchHttpClient(int timeoutMs) : timeoutMs_(timeoutMs) {}

FetchHttpClient::~FetchHttpClient() = default;

int FetchHttpClient::get(const std::string& url) {
  const int id = ++next_;
  auto* pending = new Pending{inbox_, id};
  cartas_fetch_start(pending, sameOriginPath(url).c_str(), timeoutMs_);
  return id;
}

void FetchHttpClient::poll(std::vector<HttpEvent>& out) {
  for (auto& e : inbox_->done) out.push_back(std::move(e));
  inbox_->done.clear();
}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void cartas_fetch_done(void* p, int status, const char* body,
                                                       int size) {
  std::unique_ptr<platform::Pending> pending(static_cast<platform::Pending*>(p));
  auto inbox = pending->inbox.lock();
  if (!inbox) return;
  platform::HttpEvent e;
  e.id = pending->id;
  if (status == 0) {
    e.status = platform::kTransportFailure;
  } else if (status < 200 || status >= 300) {
    e.status = status;
  } else if (static_cast<std::size_t>(size) > platform::kMaxBody) {
    e.status = platform::kTransportFailure;
  } else {
    e.body.assign(body, static_cast<std::size_t>(size));
  }
  inbox->done.push_back(std::move(e));
}
