#pragma once

// What /readyz answers: 200 only while the server takes traffic and its
// database answers with the schema this program writes; 503 while it starts
// and from the moment a stop begins, so a balancer stops sending players
// here before the listener closes.

#include <atomic>
#include <chrono>
#include <mutex>

#include "cartas/server/storage.h"

namespace server {

class Readiness {
 public:
  explicit Readiness(Storage& storage) : storage_(storage) {}

  void serving() { phase_ = Phase::kServing; }
  void draining() { phase_ = Phase::kDraining; }
  bool isDraining() const { return phase_.load(std::memory_order_relaxed) == Phase::kDraining; }

  // The database is asked at most once a second however often this runs;
  // callers in between get the last answer.
  bool ready() {
    if (phase_ != Phase::kServing) return false;
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock) return lastAnswer_;
    auto now = std::chrono::steady_clock::now();
    if (now - askedAt_ >= std::chrono::seconds(1) || !asked_) {
      lastAnswer_ = storage_.schemaCurrent();
      askedAt_ = now;
      asked_ = true;
    }
    return lastAnswer_ && phase_ == Phase::kServing;
  }

 private:
  enum class Phase { kStarting, kServing, kDraining };
  Storage& storage_;
  std::atomic<Phase> phase_{Phase::kStarting};
  std::mutex mutex_;
  std::atomic<bool> lastAnswer_{false};
  std::chrono::steady_clock::time_point askedAt_{};
  bool asked_ = false;
};

}  // namespace server
