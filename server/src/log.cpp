#include "log.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>

namespace server {

Logger::Logger(LogLevel level, std::function<void(std::string_view)> sink,
               std::size_t maxQueuedBytes, LogFormat format)
    : level_(level), format_(format), sink_(std::move(sink)), maxQueued_(maxQueuedBytes) {
  writer_ = std::thread([this] { writerLoop(); });
}

Logger::~Logger() { stop(); }

namespace {

// "2026-12-23T09:18:15.581Z"
void appendTime(std::string& out) {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  int ms = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ",
                        tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                        tm.tm_sec, ms);
  out.append(text, static_cast<std::size_t>(n));
}

void appendJsonString(std::string& out, std::string_view text) {
  out.push_back('"');
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (u < 0x20 || u == 0x7f) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", u);
      out.append(esc);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

}  // namespace

void Logger::compose(std::string& out, LogLevel l, std::string_view message,
                     std::string_view fields) const {
  static constexpr const char* kPlain[] = {"ERROR", "WARN", "INFO", "DEBUG"};
  static constexpr const char* kJson[] = {"error", "warn", "info", "debug"};
  int i = static_cast<int>(l);
  if (format_ == LogFormat::kPlain) {
    appendTime(out);
    out.append(" ").append(kPlain[i]).append(" ").append(message);
  } else {
    out.append("{\"time\":\"");
    appendTime(out);
    out.append("\",\"level\":\"").append(kJson[i]).append("\",\"msg\":");
    appendJsonString(out, message);
    out.append(fields).append("}");
  }
  out.push_back('\n');
}

void Logger::write(LogLevel l, std::string_view message) {
  if (enabled(l)) enqueue(l, message, {});
}

void Logger::request(const RequestEntry& r) {
  if (!enabled(LogLevel::kInfo)) return;
  char text[256];
  int n = 0;
  if (format_ == LogFormat::kPlain) {
    n = std::snprintf(text, sizeof text, "request endpoint=%.*s status=%d time_ms=%.3f",
                      static_cast<int>(r.endpoint.size()), r.endpoint.data(), r.status,
                      r.milliseconds);
  } else {
    // The endpoint is a name from the server's own table and the client a
    // printed address: neither needs escaping.
    n = std::snprintf(text, sizeof text,
                      ",\"endpoint\":\"%.*s\",\"status\":%d,\"duration_seconds\":%.6f,"
                      "\"bytes\":%zu,\"client\":\"%s\"",
                      static_cast<int>(r.endpoint.size()), r.endpoint.data(), r.status,
                      r.milliseconds / 1000, r.bytes, r.client.c_str());
  }
  std::string_view out(text, std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)),
                                                   sizeof text - 1));
  if (format_ == LogFormat::kPlain) enqueue(LogLevel::kInfo, out, {});
  else enqueue(LogLevel::kInfo, "request", out);
}

void Logger::enqueue(LogLevel l, std::string_view message, std::string_view fields) {
  // Put together outside the lock, in a buffer each thread keeps.
  thread_local std::string line;
  line.clear();
  compose(line, l, message, fields);
  std::lock_guard lock(mutex_);
  ++queuedSeq_;
  if (stopping_ || queued_.size() + line.size() > maxQueued_) {
    ++droppedUnreported_;
    ++droppedTotal_;
    ++doneSeq_;
    return;
  }
  queued_.append(line);
  // Requests come by the thousand: wake the writer for a warning or a
  // sizeable batch, otherwise let its periodic pass pick the lines up.
  if (l <= LogLevel::kWarn || queued_.size() > 64 * 1024) wake_.notify_one();
}

void Logger::flush(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  std::uint64_t target = queuedSeq_;
  wake_.notify_one();
  drained_.wait_for(lock, limit, [&] { return doneSeq_ >= target || writerDone_; });
}

void Logger::stop(std::chrono::milliseconds grace) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      giveUpAt_ = std::chrono::steady_clock::now() + grace;
      stopping_ = true;
    }
  }
  wake_.notify_one();
  std::lock_guard once(joinMutex_);
  if (writer_.joinable()) writer_.join();
}

std::uint64_t Logger::droppedLines() const {
  std::lock_guard lock(mutex_);
  return droppedTotal_;
}

bool Logger::writeOut(std::string_view text) {
  while (!text.empty()) {
    // Wait in short steps so a stop is seen even while stderr is stuck. A
    // pipe that polls writable has room for PIPE_BUF bytes, so a write of
    // that size does not block.
    pollfd p{STDERR_FILENO, POLLOUT, 0};
    int ready = ::poll(&p, 1, 100);
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) {
      std::lock_guard lock(mutex_);
      if (stopping_ && std::chrono::steady_clock::now() >= giveUpAt_) return false;
      continue;
    }
    if (p.revents & (POLLERR | POLLNVAL)) return false;
    ssize_t n = ::write(STDERR_FILENO, text.data(), std::min<std::size_t>(text.size(), PIPE_BUF));
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void Logger::writerLoop() {
  std::string out;
  bool outputBroken = false;
  std::unique_lock lock(mutex_);
  for (;;) {
    if (queued_.empty() && !stopping_) wake_.wait_for(lock, std::chrono::milliseconds(100));
    out.swap(queued_);
    std::uint64_t through = queuedSeq_;
    std::uint64_t dropped = droppedUnreported_;
    droppedUnreported_ = 0;
    bool last = stopping_;
    lock.unlock();
    if (dropped > 0) {
      // Said after the lines that made it, so the gap shows where it was.
      compose(out, LogLevel::kWarn,
              "log: " + std::to_string(dropped) + " lines dropped, output not keeping up", {});
    }
    if (!out.empty()) {
      if (sink_) {
        std::size_t start = 0;
        for (std::size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1)
          sink_(std::string_view(out).substr(start, nl - start));
      } else if (!outputBroken) {
        outputBroken = !writeOut(out);
      }
      out.clear();
    }
    lock.lock();
    doneSeq_ = std::max(doneSeq_, through);
    drained_.notify_all();
    if (last) break;
  }
  // Whatever arrives from here on is dropped by write().
  writerDone_ = true;
  drained_.notify_all();
}

void WarnOncePerInterval::note(std::string_view detail) {
  auto now = std::chrono::steady_clock::now();
  std::uint64_t count;
  {
    std::lock_guard lock(mutex_);
    ++since_;
    if (logged_ && now - lastLine_ < interval_) return;
    count = since_;
    since_ = 0;
    lastLine_ = now;
    logged_ = true;
  }
  std::string line = what_;
  if (!detail.empty()) line.append(": ").append(detail);
  if (count > 1)
    line += " (" + std::to_string(count) + " times in the last " +
            std::to_string(interval_.count()) + " s)";
  log_.write(LogLevel::kWarn, line);
}

}  // namespace server
