/*
 * Keeps a ledger of open connections that decides who gets in and whom to close for room. An entry
 * begins in admit(), moves between idle and busy, and ends only in release(), even after eviction.
 * Counts sit behind clientsMutex_ and entries behind their shard's mutex. Where both are held,
 * clientsMutex_ is taken first.
 */
#include "connections.h"

#include <algorithm>

namespace server {

// Zero arguments are raised to one, so the modulo by the shard count never divides by zero. The
// slack is a sixteenth of the total, within 1 to 64: a total of 800 gives 50.
ConnectionTable::ConnectionTable(std::size_t total, std::size_t perClient, std::size_t shards)
    : total_(std::max<std::size_t>(1, total)),
      perClient_(std::max<std::size_t>(1, perClient)),
      evictionSlack_(std::clamp<std::size_t>(total_ / 16, 1, 64)) {
  for (std::size_t i = 0; i < std::max<std::size_t>(1, shards); ++i)
    shards_.push_back(std::make_unique<Shard>());
}

// `found` is separate from the result because an idle entry's weak pointer may be unset or
// expired: a slot was taken, yet there is nobody to tell.
std::shared_ptr<Evictable> ConnectionTable::takeLongestIdle(bool& found) {
  found = false;
  // The longest idle of each shard is at its front; the oldest front wins.
  Shard* best = nullptr;
  Clock::time_point bestSince;
  for (auto& s : shards_) {
    std::lock_guard lock(s->mutex);
    if (s->idleOrder.empty()) continue;
    auto since = s->entries.at(s->idleOrder.front()).idleSince;
    if (!best || since < bestSince) {
      best = s.get();
      bestSince = since;
    }
  }
  if (!best) return nullptr;
  // The shard was unlocked after the scan, so its front is read afresh and may be another
  // connection by now.
  std::lock_guard lock(best->mutex);
  if (best->idleOrder.empty())
    return nullptr;  // turned busy meanwhile; rare, and the newcomer waits
  Entry& oldest = best->entries.at(best->idleOrder.front());
  best->idleOrder.pop_front();
  oldest.idle = false;
  found = true;
  return oldest.connection.lock();
}

ConnectionTable::Admission ConnectionTable::admit(const ClientKey& client, std::size_t shard,
                                                  std::uint64_t& id) {
  std::shared_ptr<Evictable> victim;
  {
    std::lock_guard lock(clientsMutex_);
    // This creates a zero count for a new client, which a refusal below must erase again.
    std::size_t& mine = perClientCount_[client];
    if (mine >= perClient_) return Admission::kClientFull;
    std::size_t open = open_.load(std::memory_order_relaxed);
    if (open >= total_) {
      bool found = false;
      if (open < total_ + evictionSlack_) victim = takeLongestIdle(found);
      if (!found) {
        if (mine == 0) perClientCount_.erase(client);
        return Admission::kServerFull;
      }
    }
    ++mine;
    shard %= shards_.size();
    // The remainder carries the shard: with 4 shards, sequence 5 in shard 2 gives id 22, and 22 %
    // 4 is 2.
    id = nextSeq_++ * shards_.size() + shard;
    {
      std::lock_guard s(shards_[shard]->mutex);
      shards_[shard]->entries.emplace(id, Entry{client, false, {}, {}, {}});
    }
    open_.store(open + 1, std::memory_order_relaxed);
    peak_ = std::max(peak_, open + 1);
  }
  // Called with no lock held, since an evict() that led straight to release() would lock
  // clientsMutex_ again.
  if (victim) victim->evict();
  return Admission::kAdmitted;
}

void ConnectionTable::attach(std::uint64_t id, std::weak_ptr<Evictable> connection) {
  Shard& s = shardOf(id);
  std::lock_guard lock(s.mutex);
  auto it = s.entries.find(id);
  if (it != s.entries.end()) it->second.connection = std::move(connection);
}

void ConnectionTable::idle(std::uint64_t id) {
  Shard& s = shardOf(id);
  auto now = Clock::now();
  std::lock_guard lock(s.mutex);
  auto it = s.entries.find(id);
  if (it == s.entries.end()) return;
  Entry& e = it->second;
  // Marking an idle connection again moves it to the back and restarts its wait.
  if (e.idle) s.idleOrder.erase(e.idlePos);
  e.idle = true;
  e.idleSince = now;
  e.idlePos = s.idleOrder.insert(s.idleOrder.end(), id);
}

void ConnectionTable::busy(std::uint64_t id) {
  Shard& s = shardOf(id);
  std::lock_guard lock(s.mutex);
  auto it = s.entries.find(id);
  if (it == s.entries.end() || !it->second.idle) return;
  s.idleOrder.erase(it->second.idlePos);
  it->second.idle = false;
}

void ConnectionTable::release(std::uint64_t id) {
  Shard& s = shardOf(id);
  ClientKey client;
  {
    std::lock_guard lock(s.mutex);
    auto it = s.entries.find(id);
    // A repeated release stops here, so the counts drop once per connection.
    if (it == s.entries.end()) return;
    if (it->second.idle) s.idleOrder.erase(it->second.idlePos);
    client = it->second.client;
    s.entries.erase(it);
  }
  std::lock_guard lock(clientsMutex_);
  auto count = perClientCount_.find(client);
  if (count != perClientCount_.end() && --count->second == 0) perClientCount_.erase(count);
  open_.fetch_sub(1, std::memory_order_relaxed);
}

std::size_t ConnectionTable::takePeak() {
  std::lock_guard lock(clientsMutex_);
  std::size_t p = peak_;
  // The next period starts from the connections still open, not from zero.
  peak_ = open_.load(std::memory_order_relaxed);
  return p;
}

}  // namespace server
