#pragma once
#include <string>
#include <vector>

namespace platform {

struct HttpEvent {
  int id = 0;
  // 0: complete, body whole. A reply outside 2xx carries its HTTP status (a
  // refusal is 400 to 499); anything else means failed or unfinished.
  int status = 0;
  std::string body;
};

// Asynchronous GET with no headers of the client's own. get() never blocks; completions come back
// through poll(), which the frame loop calls once a frame.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual int get(const std::string& url) = 0;
  virtual void poll(std::vector<HttpEvent>& out) = 0;
};

}  // namespace platform
