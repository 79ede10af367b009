/*
 * Counts what the server does and renders it as Prometheus text. The constructor registers the
 * metric families; after that request() adds to per-thread lanes with relaxed atomics, while the
 * other hooks go straight to registry metrics. The two paths meet in text(), which sets the gauges
 * from the caller's snapshot, folds the lanes' growth since the last scrape into the registry
 * under scrapeMutex_, and then serializes. Endpoints and statuses travel as array indices and are
 * turned into label text when a series is looked up or made.
 */
#include "metrics.h"

#include <prometheus/counter.h>
#include <prometheus/gauge.h>
#include <prometheus/histogram.h>
#include <prometheus/registry.h>
#include <prometheus/text_serializer.h>

#include <map>
#include <sstream>

#include "protocol/wire.h"

namespace server {
namespace {

using prometheus::BuildCounter;
using prometheus::BuildGauge;
using prometheus::BuildHistogram;

// A code's position is its index in the lanes and in byStatus_. The eleven codes and "other" fill
// kStatuses exactly, so adding a code means raising that constant too.
constexpr int kStatusCodes[] = {200, 400, 403, 404, 405, 409, 429, 431, 500, 503, 408};
constexpr std::size_t kOtherStatus = std::size(kStatusCodes);

// 403 gives 2; a code not listed, such as 502, gives 11, the slot shared by all others.
std::size_t statusIndex(int status) {
  for (std::size_t i = 0; i < std::size(kStatusCodes); ++i)
    if (kStatusCodes[i] == status) return i;
  return kOtherStatus;
}

// Request latencies from a cached read (tens of microseconds) to a commit
// stuck behind a slow disk.
constexpr double kLatencyLimits[] = {0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005, 0.01,
                                     0.025,  0.05,    0.1,    0.25,  0.5,    1,     2.5};
const prometheus::Histogram::BucketBoundaries kLatencyBuckets(std::begin(kLatencyLimits),
                                                              std::end(kLatencyLimits));
// A batch of 5 writes falls in the bucket up to 8; one above 128 falls in the histogram's implicit
// last bucket.
const prometheus::Histogram::BucketBoundaries kBatchBuckets = {1, 2, 4, 8, 16, 32, 64, 128};

// The reverse of endpointIndex, so both must keep the order healthz, readyz, other after the game
// endpoints. Any index past those is clamped to "other".
std::string endpointName(std::size_t i) {
  if (i < std::size(protocol::kEndpoints)) return std::string(protocol::kEndpoints[i].name);
  static const char* const kOthers[] = {"healthz", "readyz", "other"};
  return kOthers[std::min<std::size_t>(i - std::size(protocol::kEndpoints), 2)];
}

// Returns the pointer in the slot, calling make() only while the slot is empty. The release store
// pairs with the acquire load, so a thread that sees the pointer also sees the finished metric
// behind it. No lock is taken once the slot is filled.
template <class T, class Make>
T* cached(std::atomic<T*>& slot, Make&& make) {
  T* p = slot.load(std::memory_order_acquire);
  if (!p) {
    p = make();
    slot.store(p, std::memory_order_release);
  }
  return p;
}

}  // namespace

// The registry owns every family and series made here; the raw pointers kept in the members stay
// good as long as registry_ does.
Metrics::Metrics()
    : registry_(std::make_shared<prometheus::Registry>()),
      lanes_(std::make_unique<std::array<Lane, kLanes>>()) {
  // These tie the tables here to the array sizes in the header. The latency check asks for
  // equality because request() walks kLatencyLimits up to kLatencyBounds.
  static_assert(std::size(protocol::kEndpoints) + 3 <= kEndpoints);
  static_assert(std::size(kLatencyLimits) == kLatencyBounds);
  static_assert(std::size(kStatusCodes) + 1 <= kStatuses);
  auto& r = *registry_;
  // This family and the next three start without series; each is added when its labels first
  // occur.
  requests_ = &BuildCounter()
                   .Name("cartasfc_http_requests_total")
                   .Help("Requests answered, by endpoint and status code.")
                   .Register(r);
  durations_ = &BuildHistogram()
                    .Name("cartasfc_http_request_duration_seconds")
                    .Help("Time from a request read to its reply written, by endpoint.")
                    .Register(r);
  copies_ = &BuildCounter()
                 .Name("cartasfc_resends_recognised_total")
                 .Help("Requests recognised as copies of one already applied, by endpoint.")
                 .Register(r);
  mismatches_ = &BuildCounter()
                     .Name("cartasfc_economy_mismatches_total")
                     .Help("Values a client sent that the server reckoned otherwise, by value.")
                     .Register(r);
  // Registers a family and adds its series at once, so these counters show as 0 from the first
  // scrape on.
  auto counter = [&](const char* name, const char* help,
                     const std::map<std::string, std::string>& labels = {}) {
    return &BuildCounter().Name(name).Help(help).Register(r).Add(labels);
  };
  auto gauge = [&](const char* name, const char* help) {
    return &BuildGauge().Name(name).Help(help).Register(r).Add({});
  };
  tlsFailures_ =
      counter("cartasfc_tls_handshake_failures_total", "TLS handshakes that failed or timed out.");
  auto& refused = BuildCounter()
                      .Name("cartasfc_connections_refused_total")
                      .Help("Connections closed at once, by reason.")
                      .Register(r);
  refusedPerAddress_ = &refused.Add({{"reason", "per_address"}});
  refusedFull_ = &refused.Add({{"reason", "server_full"}});
  auto& throttled = BuildCounter()
                        .Name("cartasfc_throttled_requests_total")
                        .Help("Requests answered 429 by a per-address budget, by budget.")
                        .Register(r);
  throttledUnknown_ = &throttled.Add({{"budget", "unknown_ids"}});
  throttledAccounts_ = &throttled.Add({{"budget", "new_accounts"}});
  accounts_ = counter("cartasfc_accounts_created_total", "Player accounts created.");
  matches_ = counter("cartasfc_matches_created_total", "Matches created for a player.");
  results_ = counter("cartasfc_match_results_total", "Match results recorded.");
  storageErrors_ = counter("cartasfc_storage_errors_total",
                           "Writes that failed for a reason of the database's own.");
  storageRetries_ = counter("cartasfc_storage_retries_total",
                            "Writes run again after losing a race with another.");
  batchWrites_ = &BuildHistogram()
                      .Name("cartasfc_storage_write_batch_writes")
                      .Help("Writes committed together in one transaction.")
                      .Register(r)
                      .Add({}, kBatchBuckets);
  commitSeconds_ = &BuildHistogram()
                        .Name("cartasfc_storage_commit_duration_seconds")
                        .Help("Time from a write transaction's start to its durable commit.")
                        .Register(r)
                        .Add({}, kLatencyBuckets);
  open_ = gauge("cartasfc_connections_open", "Client connections open now.");
  limit_ = gauge("cartasfc_connections_limit", "Client connections allowed at once.");
  ready_ = gauge("cartasfc_ready", "1 while the server takes traffic (what /readyz says).");
  logDropped_ = counter("cartasfc_log_lines_dropped_total",
                        "Log lines dropped because the output did not keep up.");
}

Metrics::~Metrics() = default;

// An unknown name maps to the shared last index, so arbitrary request paths cannot create new
// series.
int Metrics::endpointIndex(std::string_view name) {
  constexpr int kGame = static_cast<int>(std::size(protocol::kEndpoints));
  for (int i = 0; i < kGame; ++i)
    if (protocol::kEndpoints[i].name == name) return i;
  if (name == "healthz") return kGame;
  if (name == "readyz") return kGame + 1;
  return kGame + 2;
}

// The remainder keeps any index inside the arrays: even -1, once cast, lands on 15.
prometheus::Counter& Metrics::requestCounter(int endpoint, int status) {
  std::size_t e = static_cast<std::size_t>(endpoint) % kEndpoints, s = statusIndex(status);
  return *cached<prometheus::Counter>(byStatus_[e][s], [&] {
    std::string code = s == kOtherStatus ? "other" : std::to_string(kStatusCodes[s]);
    return &requests_->Add({{"endpoint", endpointName(e)}, {"code", code}});
  });
}

prometheus::Histogram& Metrics::latency(int endpoint) {
  std::size_t e = static_cast<std::size_t>(endpoint) % kEndpoints;
  return *cached<prometheus::Histogram>(byEndpoint_[e], [&] {
    return &durations_->Add({{"endpoint", endpointName(e)}}, kLatencyBuckets);
  });
}

// Threads are numbered as they first come here, so the seventeenth shares a lane with the first.
// That sharing is why lanes need atomic adds.
Metrics::Lane& Metrics::myLane() {
  static std::atomic<std::size_t> threads{0};
  thread_local std::size_t mine = threads.fetch_add(1, std::memory_order_relaxed) % kLanes;
  return (*lanes_)[mine];
}

// A request of 0.003 s passes the first five limits and stops at 0.005, so b is 5. Anything above
// 2.5 s ends with b at 14, the extra bucket.
void Metrics::request(int endpoint, int status, double seconds) {
  std::size_t e = static_cast<std::size_t>(endpoint) % kEndpoints;
  std::size_t b = 0;
  while (b < kLatencyBounds && seconds > kLatencyLimits[b]) ++b;  // "le": at most the bound
  Lane& lane = myLane();
  lane.requests[e][statusIndex(status)].fetch_add(1, std::memory_order_relaxed);
  lane.buckets[e][b].fetch_add(1, std::memory_order_relaxed);
  // Time is kept as whole nanoseconds so that it can be added as an integer. A negative time is
  // raised to 0 first, as converting it to unsigned would be undefined.
  lane.nanoseconds[e].fetch_add(static_cast<std::uint64_t>(std::max(0.0, seconds) * 1e9),
                                std::memory_order_relaxed);
}

// Lanes are never reset; their sums only grow, and the registry gets the difference to folded_.
// With 100 folded before and a sum of 120 now, it gets 20, and an add made meanwhile is picked up
// by the next scrape.
void Metrics::fold() {
  for (std::size_t e = 0; e < kEndpoints; ++e) {
    for (std::size_t s = 0; s < kStatuses; ++s) {
      std::uint64_t total = 0;
      for (const Lane& lane : *lanes_) total += lane.requests[e][s].load(std::memory_order_relaxed);
      // Also keeps endpoint and status pairs that never occurred from becoming series.
      if (total == folded_.requests[e][s]) continue;
      // Status 0 is in no table, so requestCounter sends it back to the "other" slot.
      requestCounter(static_cast<int>(e), s == kOtherStatus ? 0 : kStatusCodes[s])
          .Increment(static_cast<double>(total - folded_.requests[e][s]));
      folded_.requests[e][s] = total;
    }
    // One figure per bucket, the one above the last limit included. They are separate counts, not
    // running sums, as ObserveMultiple expects.
    std::vector<double> more(kLatencyBounds + 1);
    bool any = false;
    for (std::size_t b = 0; b <= kLatencyBounds; ++b) {
      std::uint64_t total = 0;
      for (const Lane& lane : *lanes_) total += lane.buckets[e][b].load(std::memory_order_relaxed);
      more[b] = static_cast<double>(total - folded_.buckets[e][b]);
      any = any || total != folded_.buckets[e][b];
      folded_.buckets[e][b] = total;
    }
    // request() adds the bucket before the time, so a scrape may see a count without its
    // nanoseconds. That time stays unfolded and goes in with a later fold.
    if (!any) continue;
    std::uint64_t nanos = 0;
    for (const Lane& lane : *lanes_) nanos += lane.nanoseconds[e].load(std::memory_order_relaxed);
    latency(static_cast<int>(e))
        .ObserveMultiple(more, static_cast<double>(nanos - folded_.nanoseconds[e]) / 1e9);
    folded_.nanoseconds[e] = nanos;
  }
}

void Metrics::tlsHandshakeFailed() { tlsFailures_->Increment(); }

void Metrics::connectionRefused(Refusal why) {
  (why == Refusal::kPerAddress ? refusedPerAddress_ : refusedFull_)->Increment();
}

void Metrics::throttled(Throttle why) {
  (why == Throttle::kUnknownIds ? throttledUnknown_ : throttledAccounts_)->Increment();
}

// The registry's counter is touched directly; only the first copy per endpoint pays for building
// labels and Add.
void Metrics::copyRecognised(int endpoint) {
  std::size_t e = static_cast<std::size_t>(endpoint) % kEndpoints;
  cached<prometheus::Counter>(copiesBy_[e], [&] {
    return &copies_->Add({{"endpoint", endpointName(e)}});
  })->Increment();
}

void Metrics::matchCreated() { matches_->Increment(); }
void Metrics::resultRecorded() { results_->Increment(); }
void Metrics::accountCreated() { accounts_->Increment(); }

void Metrics::valueReckonedDifferently(std::string_view value) {
  // The service names values from its own code, a handful in all; the family
  // keeps one series per name.
  mismatches_->Add({{"value", std::string(value)}}).Increment();
}

// One call makes one observation in each histogram: five writes committed together count as a
// single 5.
void Metrics::committed(std::size_t writes, double seconds) {
  batchWrites_->Observe(static_cast<double>(writes));
  commitSeconds_->Observe(seconds);
}

void Metrics::failed() { storageErrors_->Increment(); }
void Metrics::retried() { storageRetries_->Increment(); }

std::string Metrics::text(const Snapshot& now) {
  open_->Set(now.openConnections);
  limit_->Set(now.connectionLimit);
  ready_->Set(now.ready);
  {
    std::lock_guard lock(scrapeMutex_);  // scrapes may overlap
    fold();
    // The snapshot holds a running total, but a counter can only be increased. With 40 seen and 55
    // now it grows by 15; an older, lower total from an overlapping scrape is skipped.
    if (now.logLinesDropped > logDroppedSeen_) {
      logDropped_->Increment(now.logLinesDropped - logDroppedSeen_);
      logDroppedSeen_ = now.logLinesDropped;
    }
  }
  std::ostringstream out;
  prometheus::TextSerializer().Serialize(out, registry_->Collect());
  return out.str();
}

}  // namespace server
