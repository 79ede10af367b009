#pragma once

// The operator's own listener: plain HTTP on its own address (loopback
// unless told otherwise) and its own thread, so that scrapes and readiness
// checks never queue behind players and players never reach them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace server {

class AdminListener {
 public:
  struct Page {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
  };
  // Answers a GET of `path` (without the query); runs on the listener's thread.
  using Route = std::function<Page(std::string_view path)>;

  // Binds at once; throws std::runtime_error when it cannot.
  AdminListener(const std::string& address, std::uint16_t port, Route route);
  ~AdminListener();
  AdminListener(const AdminListener&) = delete;
  AdminListener& operator=(const AdminListener&) = delete;

  std::uint16_t port() const;
  void start();
  void stop();  // closes every connection and joins the thread

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace server
