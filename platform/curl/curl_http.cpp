/*
 * Runs HTTPS GETs side by side on one libcurl multi handle. get() starts a transfer and returns
 * its id; poll() has to be called regularly to move transfers on and to report the finished ones
 * under their ids. Until then transfers_ owns them, keyed by easy handle, which leads poll() from
 * a curl message back to the id and body.
 */
#include "platform/curl/curl_http.h"

#include <curl/curl.h>

namespace platform {

struct CurlHttpClient::Transfer {
  int id = 0;
  std::string body;
  CURL* easy = nullptr;
};

namespace {
// Returning fewer bytes than were given makes curl abort the transfer, so a body past 8 MiB ends
// as CURLE_WRITE_ERROR, 23, and poll() reports status 1023.
std::size_t collect(char* data, std::size_t size, std::size_t n, void* user) {
  auto* body = static_cast<std::string*>(user);
  body->append(data, size * n);
  // A game reply is small; anything huge is not one of ours.
  if (body->size() > (8u << 20)) return 0;
  return size * n;
}

struct GlobalInit {
  GlobalInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};
}  // namespace

CurlHttpClient::CurlHttpClient(CurlHttpOptions options) : options_(std::move(options)) {
  static GlobalInit once;
  multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
  for (auto& [easy, t] : transfers_) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    curl_easy_cleanup(t->easy);
  }
  transfers_.clear();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

int CurlHttpClient::get(const std::string& url) {
  int id = ++next_;
  auto t = std::make_unique<Transfer>();
  t->id = id;
  CURL* easy = curl_easy_init();
  if (!easy) {
    immediate_.push_back({id, -1, {}});
    return id;
  }
  t->easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
  // curl keeps this address for the whole transfer. It stays valid when t moves into the map,
  // because the Transfer itself stays put on the heap.
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t->body);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, options_.timeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, options_.connectTimeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options_.pinnedCertPem.empty()) {
    curl_blob blob{};
    blob.data = const_cast<char*>(options_.pinnedCertPem.data());
    blob.len = options_.pinnedCertPem.size();
    blob.flags = CURL_BLOB_COPY;
    curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
  } else if (!options_.caFile.empty()) {
    curl_easy_setopt(easy, CURLOPT_CAINFO, options_.caFile.c_str());
  }
  curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
  transfers_.emplace(easy, std::move(t));
  // Start the connection now rather than a frame later.
  int running = 0;
  curl_multi_perform(static_cast<CURLM*>(multi_), &running);
  return id;
}

void CurlHttpClient::poll(std::vector<HttpEvent>& out) {
  // Comes before the early return, or a get() that found no handle would go unreported while
  // nothing else is running.
  for (auto& e : immediate_) out.push_back(std::move(e));
  immediate_.clear();
  if (transfers_.empty()) return;
  CURLM* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(multi, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURL* easy = msg->easy_handle;
    auto it = transfers_.find(easy);
    if (it == transfers_.end()) continue;
    long http = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &http);
    int status;
    // 0 means a 2xx reply. Other HTTP codes pass through, so 404 stays 404, and curl's own errors
    // are moved above 1000: a timeout, code 28, becomes 1028.
    if (msg->data.result != CURLE_OK)
      status = 1000 + static_cast<int>(msg->data.result);
    else
      status = (http >= 200 && http < 300) ? 0 : static_cast<int>(http);
    out.push_back(
        {it->second->id, status, status == 0 ? std::move(it->second->body) : std::string()});
    // Only now, because removing the handle invalidates msg and erasing the entry destroys the id
    // and body used above.
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    transfers_.erase(it);
  }
}

}  // namespace platform
