#include "log.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <ctime>
#include <limits>

namespace server {

Logger::Logger(LogLevel level, std::function<void(std::string_view)> sink,
               std::size_t maxQueuedBytes, LogFormat format)
    : level_(level),
      format_(format),
      sink_(std::move(sink)),
      maxQueuedPerLane_(std::max<std::size_t>(1024, maxQueuedBytes / kLanes)) {
  writer_ = std::thread([this] { writerLoop(); });
}

Logger::~Logger() { stop(); }

namespace {

// "2026-12-23T09:18:15.581Z". The date and time of day are worked out again
// only when the second changes: gmtime_r takes a lock of the C library's on
// every call, and every request writes a line.
void appendTime(std::string& out, std::chrono::system_clock::time_point now) {
  thread_local std::time_t lastSecond = -1;
  thread_local char prefix[24];  // "2026-12-23T09:18:15."
  thread_local std::size_t prefixSize = 0;
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  std::time_t t = static_cast<std::time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
  int milli = static_cast<int>(ms - static_cast<long long>(t) * 1000);
  if (t != lastSecond) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    int n =
        std::snprintf(prefix, sizeof prefix, "%04d-%02d-%02dT%02d:%02d:%02d.", tm.tm_year + 1900,
                      tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    prefixSize = static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof prefix) - 1));
    lastSecond = t;
  }
  char tail[4] = {static_cast<char>('0' + milli / 100), static_cast<char>('0' + milli / 10 % 10),
                  static_cast<char>('0' + milli % 10), 'Z'};
  out.append(prefix, prefixSize).append(tail, sizeof tail);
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

void Logger::compose(std::string& out, std::chrono::system_clock::time_point when, LogLevel l,
                     std::string_view message, std::string_view fields) const {
  static constexpr const char* kPlain[] = {"ERROR", "WARN", "INFO", "DEBUG"};
  static constexpr const char* kJson[] = {"error", "warn", "info", "debug"};
  int i = static_cast<int>(l);
  if (format_ == LogFormat::kPlain) {
    appendTime(out, when);
    out.append(" ").append(kPlain[i]).append(" ").append(message);
  } else {
    out.append("{\"time\":\"");
    appendTime(out, when);
    out.append("\",\"level\":\"").append(kJson[i]).append("\",\"msg\":");
    appendJsonString(out, message);
    out.append(fields).append("}");
  }
  out.push_back('\n');
}

void Logger::write(LogLevel l, std::string_view message) {
  if (enabled(l)) enqueue(l, message, {});
}

namespace {

// Appends to a fixed buffer without ever passing its end.
struct Line {
  char text[256];
  std::size_t size = 0;
  Line& put(std::string_view s) {
    std::size_t n = std::min(s.size(), sizeof text - size);
    std::copy_n(s.data(), n, text + size);
    size += n;
    return *this;
  }
  template <class T, class... Format>
  Line& number(T value, Format... format) {
    auto [end, ec] = std::to_chars(text + size, text + sizeof text, value, format...);
    if (ec == std::errc()) size = static_cast<std::size_t>(end - text);
    return *this;
  }
  std::string_view view() const { return {text, size}; }
};

}  // namespace

void Logger::request(const RequestEntry& r) {
  if (!enabled(LogLevel::kInfo)) return;
  // Every answered request comes here: numbers by to_chars, not printf.
  Line line;
  if (format_ == LogFormat::kPlain) {
    line.put("request endpoint=").put(r.endpoint).put(" status=").number(r.status);
    line.put(" time_ms=").number(r.milliseconds, std::chars_format::fixed, 3);
    enqueue(LogLevel::kInfo, line.view(), {});
  } else {
    // The endpoint is a name from the server's own table and the client a
    // printed address: neither needs escaping.
    line.put(",\"endpoint\":\"").put(r.endpoint).put("\",\"status\":").number(r.status);
    line.put(",\"duration_seconds\":").number(r.milliseconds / 1000, std::chars_format::fixed, 6);
    line.put(",\"bytes\":").number(r.bytes).put(",\"client\":\"").put(r.client).put("\"");
    enqueue(LogLevel::kInfo, "request", line.view());
  }
}

Logger::Lane& Logger::myLane() {
  // A thread keeps its lane for life; threads are spread over the lanes in
  // the order they first log.
  static std::atomic<std::size_t> threads{0};
  thread_local std::size_t mine = threads.fetch_add(1, std::memory_order_relaxed) % kLanes;
  return lanes_[mine];
}

void Logger::enqueue(LogLevel l, std::string_view message, std::string_view fields) {
  // Put together outside the lock, in a buffer each thread keeps.
  thread_local std::string line;
  line.clear();
  Lane& lane = myLane();
  bool wake = l <= LogLevel::kWarn;
  {
    std::lock_guard lock(lane.mutex);
    // Stamped under the lane's lock, no earlier than the lane's last line:
    // a line that reaches a lane after the writer looked at it is then
    // never older than the writer's cut, so the passes stay in time order.
    auto now = std::chrono::system_clock::now();
    if (!lane.marks.empty() && now.time_since_epoch().count() < lane.marks.back().first)
      now = std::chrono::system_clock::time_point(
          std::chrono::system_clock::duration(lane.marks.back().first));
    compose(line, now, l, message, fields);
    if (stopping_.load(std::memory_order_relaxed) ||
        lane.queued.size() + line.size() > maxQueuedPerLane_) {
      ++lane.droppedUnreported;
      droppedTotal_.fetch_add(1, std::memory_order_relaxed);
      return;
    }
    std::size_t before = lane.queued.size(), batch = maxQueuedPerLane_ / 4;
    lane.queued.append(line);
    lane.marks.emplace_back(now.time_since_epoch().count(), lane.queued.size());
    // Requests come by the thousand: wake the writer for a warning or once
    // a sizeable batch has gathered, otherwise let its periodic pass pick the
    // lines up.
    wake = wake || (before < batch && lane.queued.size() >= batch);
  }
  if (wake) wake_.notify_one();
}

std::uint64_t Logger::collect(std::string& out, std::int64_t cut) {
  struct Taken {
    std::string text;
    std::vector<std::pair<std::int64_t, std::size_t>> marks;
  };
  thread_local std::array<Taken, kLanes> taken;
  std::uint64_t dropped = 0;
  std::size_t lines = 0;
  for (std::size_t i = 0; i < kLanes; ++i) {
    Lane& lane = lanes_[i];
    taken[i].text.clear();
    taken[i].marks.clear();
    std::lock_guard lock(lane.mutex);
    // Only the lines made before the cut; later ones wait for the next pass,
    // where they belong after lines other lanes may still be receiving now.
    std::size_t k = 0;
    while (k < lane.marks.size() && lane.marks[k].first < cut) ++k;
    if (k == lane.marks.size()) {
      taken[i].text.swap(lane.queued);
      taken[i].marks.swap(lane.marks);
    } else if (k > 0) {
      std::size_t end = lane.marks[k - 1].second;
      taken[i].text.assign(lane.queued, 0, end);
      taken[i].marks.assign(lane.marks.begin(), lane.marks.begin() + k);
      lane.queued.erase(0, end);
      lane.marks.erase(lane.marks.begin(), lane.marks.begin() + k);
      for (auto& m : lane.marks) m.second -= end;
    }
    dropped += lane.droppedUnreported;
    lane.droppedUnreported = 0;
    lines += taken[i].marks.size();
  }
  // Each lane is in order already; merge them by the time each line was made,
  // so that a line logged after another (on whatever thread) comes after it.
  std::array<std::size_t, kLanes> next{}, from{};
  for (std::size_t n = 0; n < lines; ++n) {
    std::size_t best = kLanes;
    for (std::size_t i = 0; i < kLanes; ++i) {
      if (next[i] == taken[i].marks.size()) continue;
      if (best == kLanes || taken[i].marks[next[i]].first < taken[best].marks[next[best]].first)
        best = i;
    }
    std::size_t to = taken[best].marks[next[best]].second;
    out.append(taken[best].text, from[best], to - from[best]);
    from[best] = to;
    ++next[best];
  }
  return dropped;
}

void Logger::flush(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // Every line queued before now is taken by the writer's next pass.
  std::uint64_t target = passesBegun_ + 1;
  flushWanted_ = true;
  wake_.notify_one();
  drained_.wait_for(lock, limit, [&] { return passesDone_ >= target || writerDone_; });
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

std::uint64_t Logger::droppedLines() const { return droppedTotal_.load(std::memory_order_relaxed); }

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
  bool busy = false;  // the last pass found plenty: go again at once
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!busy)
      wake_.wait_for(lock, std::chrono::milliseconds(100),
                     [&] { return stopping_ || flushWanted_; });
    flushWanted_ = false;
    std::uint64_t pass = ++passesBegun_;
    bool last = stopping_;
    lock.unlock();
    // A stop set before the pass began is seen by every enqueue after it, so
    // the last pass takes every line that will ever be queued.
    auto cut = std::chrono::system_clock::now();
    std::uint64_t dropped = collect(
        out, last ? std::numeric_limits<std::int64_t>::max() : cut.time_since_epoch().count());
    busy = out.size() > 4096;
    if (dropped > 0) {
      // Said after the lines that made it, so the gap shows where it was.
      compose(out, cut, LogLevel::kWarn,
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
    passesDone_ = pass;
    drained_.notify_all();
    if (last) break;
  }
  // Whatever arrives from here on is dropped by enqueue().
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
