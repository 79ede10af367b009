#pragma once
#include <string>
#include <vector>

namespace platform {

struct HttpEvent {
  int id = 0;
  int status = 0;  // 0: complete, body whole; anything else: failed or unfinished
  std::string body;
};

// Asynchronous GET. get() never blocks; completions come back through poll(),
// which the frame loop calls once a frame.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual int get(const std::string& url) = 0;
  virtual void poll(std::vector<HttpEvent>& out) = 0;
};

}  // namespace platform
