#pragma once

// What an operator scrapes from the admin listener: the server's counters in
// the Prometheus text format, kept in a prometheus-cpp registry. Every hook
// here is called on the request path, so each is a few atomic operations;
// series appear on first use and label values come from fixed sets (never a
// player or match id).

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "cartas/server/game_service.h"
#include "cartas/server/storage.h"

namespace prometheus {
class Registry;
class Counter;
class Gauge;
class Histogram;
template <class T>
class Family;
}  // namespace prometheus

namespace server {

class Metrics final : public StorageEvents, public GameEvents {
 public:
  Metrics();
  ~Metrics() override;
  Metrics(const Metrics&) = delete;
  Metrics& operator=(const Metrics&) = delete;

  // The endpoint label of a request path's last part: one of the game
  // endpoints, "healthz", "readyz", or "other" for anything else.
  static int endpointIndex(std::string_view name);

  void request(int endpoint, int status, double seconds);
  void tlsHandshakeFailed();
  enum class Refusal { kPerAddress, kServerFull };
  void connectionRefused(Refusal why);
  enum class Throttle { kUnknownIds, kNewAccounts };
  void throttled(Throttle why);
  void copyRecognised(int endpoint);
  void matchCreated();
  void resultRecorded();

  // StorageEvents
  void committed(std::size_t writes, double seconds) override;
  void failed() override;
  void retried() override;
  // GameEvents
  void accountCreated() override;
  void valueReckonedDifferently(std::string_view value) override;

  // Figures read only when scraped (open connections, dropped log lines).
  struct Snapshot {
    double openConnections = 0;
    double connectionLimit = 0;
    double logLinesDropped = 0;
    double ready = 0;
  };
  // The whole exposition, `now` filled in just before it is written.
  std::string text(const Snapshot& now);

 private:
  prometheus::Counter& requestCounter(int endpoint, int status);
  prometheus::Histogram& latency(int endpoint);

  std::shared_ptr<prometheus::Registry> registry_;
  prometheus::Family<prometheus::Counter>* requests_;
  prometheus::Family<prometheus::Histogram>* durations_;
  prometheus::Family<prometheus::Counter>* copies_;
  prometheus::Family<prometheus::Counter>* mismatches_;
  prometheus::Counter *tlsFailures_, *refusedPerAddress_, *refusedFull_;
  prometheus::Counter *throttledUnknown_, *throttledAccounts_;
  prometheus::Counter *accounts_, *matches_, *results_;
  prometheus::Counter *storageErrors_, *storageRetries_;
  prometheus::Histogram *batchWrites_, *commitSeconds_;
  prometheus::Gauge *open_, *limit_, *ready_;
  prometheus::Counter* logDropped_;
  std::mutex scrapeMutex_;
  double logDroppedSeen_ = 0;

  static constexpr std::size_t kEndpoints = 16;  // thirteen game endpoints and three others
  static constexpr std::size_t kStatuses = 12;   // the statuses the server gives, and "other"
  // Made on first use; a race makes the same series twice, which the
  // family hands back as one.
  std::array<std::array<std::atomic<prometheus::Counter*>, kStatuses>, kEndpoints> byStatus_{};
  std::array<std::atomic<prometheus::Histogram*>, kEndpoints> byEndpoint_{};
  std::array<std::atomic<prometheus::Counter*>, kEndpoints> copiesBy_{};

  // Answered requests are counted in lanes, a thread keeping to one, with
  // plain atomic adds: the registry's histogram takes a lock per observation
  // and its counters share one word between every thread, so on the request
  // path they are not touched. A scrape folds what the lanes gathered since
  // the last one into the registry.
  static constexpr std::size_t kLatencyBounds = 14;
  template <class T>
  struct Tally {
    std::array<std::array<T, kStatuses>, kEndpoints> requests{};
    std::array<std::array<T, kLatencyBounds + 1>, kEndpoints> buckets{};
    std::array<T, kEndpoints> nanoseconds{};
  };
  struct alignas(64) Lane : Tally<std::atomic<std::uint64_t>> {};
  static constexpr std::size_t kLanes = 16;
  Lane& myLane();
  void fold();  // under scrapeMutex_
  std::unique_ptr<std::array<Lane, kLanes>> lanes_;
  Tally<std::uint64_t> folded_;  // what the registry has been given so far
};

}  // namespace server
