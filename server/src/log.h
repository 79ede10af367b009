#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cartas/server/server.h"

namespace server {

// The request log. A request only appends its line to a bounded queue; one
// thread writes the queue out. The queue is split in lanes, a thread keeping
// to one, so that threads answering requests at once do not wait for each
// other's lines; the writer puts each pass's lines back in time order. When nobody reads standard
// error (a stopped pager, a wedged log collector) the queue fills, further lines are dropped and
// counted, and the count is written once output moves again. Neither a request nor stop() ever
// waits for the reader. One answered request, as the log tells it. Never the query: it holds the
// access value and player ids.
struct RequestEntry {
  std::string_view endpoint;
  int status = 0;
  double milliseconds = 0;
  std::size_t bytes = 0;  // of the reply's body
  std::string client;     // the peer's address; filled in for JSON lines only
};

class Logger {
 public:
  // `sink` receives finished lines (without newline) instead of stderr.
  Logger(LogLevel level, std::function<void(std::string_view)> sink,
         std::size_t maxQueuedBytes = 1 << 20, LogFormat format = LogFormat::kPlain);
  ~Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  bool enabled(LogLevel l) const { return l <= level_; }
  void write(LogLevel l, std::string_view message);
  void request(const RequestEntry& r);  // at info
  bool json() const { return format_ == LogFormat::kJson; }
  // Waits (at most `limit`) until every line queued so far is out or dropped.
  void flush(std::chrono::milliseconds limit);
  // Writes what stderr takes within `grace`, then ends the writer.
  void stop(std::chrono::milliseconds grace = std::chrono::milliseconds(500));
  std::uint64_t droppedLines() const;

 private:
  void writerLoop();
  // Queues one line: the message, and for JSON lines `fields` (already
  // written as `,"key":value...`) after it.
  void enqueue(LogLevel l, std::string_view message, std::string_view fields);
  // Writes the whole line, newline included, into `out`.
  void compose(std::string& out, std::chrono::system_clock::time_point when, LogLevel l,
               std::string_view message, std::string_view fields) const;
  // Takes every lane's lines made before `cut` (system clock ticks), oldest
  // first, into `out`; returns the lines dropped since the last pass.
  std::uint64_t collect(std::string& out, std::int64_t cut);
  // Writes `text` to stderr without ever blocking past the stop deadline;
  // returns false when output has to be given up.
  bool writeOut(std::string_view text);

  struct alignas(64) Lane {
    std::mutex mutex;
    std::string queued;
    // One mark per queued line: when it was made, and where it ends.
    std::vector<std::pair<std::int64_t, std::size_t>> marks;
    std::uint64_t droppedUnreported = 0;
  };
  static constexpr std::size_t kLanes = 16;
  Lane& myLane();

  const LogLevel level_;
  const LogFormat format_;
  const std::function<void(std::string_view)> sink_;
  const std::size_t maxQueuedPerLane_;
  std::array<Lane, kLanes> lanes_;
  std::atomic<std::uint64_t> droppedTotal_{0};
  std::atomic<bool> stopping_{false};
  // The writer's side: passes begun and done, for flush() and stop().
  mutable std::mutex mutex_;
  std::condition_variable wake_, drained_;
  std::uint64_t passesBegun_ = 0, passesDone_ = 0;
  bool flushWanted_ = false;
  bool writerDone_ = false;
  std::mutex joinMutex_;
  std::chrono::steady_clock::time_point giveUpAt_;
  std::thread writer_;
};

// A warning that may fire thousands of times a second (refused connections,
// accept failures): the first occurrence is logged, then at most one line
// per interval with the count since the last line.
class WarnOncePerInterval {
 public:
  WarnOncePerInterval(Logger& log, std::string what,
                      std::chrono::seconds interval = std::chrono::seconds(10))
      : log_(log), what_(std::move(what)), interval_(interval) {}
  void note(std::string_view detail = {});

 private:
  Logger& log_;
  const std::string what_;
  const std::chrono::seconds interval_;
  std::mutex mutex_;
  std::chrono::steady_clock::time_point lastLine_{};
  bool logged_ = false;
  std::uint64_t since_ = 0;
};

}  // namespace server
