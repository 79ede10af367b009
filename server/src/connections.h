#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "client_key.h"

namespace server {

// A connection the table may close to make room.
class Evictable {
 public:
  virtual ~Evictable() = default;
  virtual void evict() = 0;  // thread-safe; closes the connection soon
};

// Every open connection, who holds it, and which ones are idle (waiting for
// a handshake or a request, as opposed to being answered). One client
// address may hold `perClient` connections; the whole server `total`, a
// figure derived from the descriptors the process may open. At the total a
// newcomer takes the place of the connection idle the longest, so a crowd of
// idle or slow connections cannot lock a fresh client out.
//
// Connections are kept in shards, one per network thread: a connection's
// idle and busy marks, made on every request, take only its own thread's
// shard lock, which no other thread wants but for an eviction. The client
// counts are shared and touched once per connection.
class ConnectionTable {
 public:
  ConnectionTable(std::size_t total, std::size_t perClient, std::size_t shards = 1);

  enum class Admission { kAdmitted, kClientFull, kServerFull };
  // On kAdmitted `id` names the new entry, kept in `shard`.
  Admission admit(const ClientKey& client, std::size_t shard, std::uint64_t& id);
  // Once, before the first idle(): who to tell if the slot is wanted.
  void attach(std::uint64_t id, std::weak_ptr<Evictable> connection);
  void idle(std::uint64_t id);
  void busy(std::uint64_t id);
  void release(std::uint64_t id);

  std::size_t size() const { return open_.load(std::memory_order_relaxed); }
  // The most connections open at once since the last call.
  std::size_t takePeak();
  std::size_t total() const { return total_; }
  std::size_t perClient() const { return perClient_; }
  std::size_t shards() const { return shards_.size(); }

 private:
  using Clock = std::chrono::steady_clock;
  struct Entry {
    ClientKey client;
    bool idle = false;
    Clock::time_point idleSince;
    std::list<std::uint64_t>::iterator idlePos;
    std::weak_ptr<Evictable> connection;
  };
  struct alignas(64) Shard {
    std::mutex mutex;
    std::unordered_map<std::uint64_t, Entry> entries;
    std::list<std::uint64_t> idleOrder;  // longest idle first
  };
  Shard& shardOf(std::uint64_t id) { return *shards_[id % shards_.size()]; }
  // Unmarks the connection idle the longest; empty if none is idle.
  std::shared_ptr<Evictable> takeLongestIdle(bool& found);

  const std::size_t total_, perClient_;
  // Newcomers may briefly exceed the total while evicted connections close;
  // this bounds that overlap (and the descriptors it needs).
  const std::size_t evictionSlack_;
  std::vector<std::unique_ptr<Shard>> shards_;
  std::mutex clientsMutex_;  // admissions and releases; also guards the fields below
  std::map<ClientKey, std::size_t> perClientCount_;
  std::uint64_t nextSeq_ = 1;
  std::size_t peak_ = 0;
  std::atomic<std::size_t> open_{0};
};

}  // namespace server
