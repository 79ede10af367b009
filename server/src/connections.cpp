#include "connections.h"

#include <algorithm>

namespace server {

ConnectionTable::ConnectionTable(std::size_t total, std::size_t perClient)
    : total_(std::max<std::size_t>(1, total)),
      perClient_(std::max<std::size_t>(1, perClient)),
      evictionSlack_(std::clamp<std::size_t>(total_ / 16, 1, 64)) {}

ConnectionTable::Admission ConnectionTable::admit(const ClientKey& client, std::uint64_t& id) {
  std::shared_ptr<Evictable> victim;
  {
    std::lock_guard lock(mutex_);
    std::size_t& mine = perClientCount_[client];
    if (mine >= perClient_) return Admission::kClientFull;
    if (entries_.size() >= total_) {
      if (idleOrder_.empty() || entries_.size() >= total_ + evictionSlack_) {
        if (mine == 0) perClientCount_.erase(client);
        return Admission::kServerFull;
      }
      Entry& oldest = entries_.at(idleOrder_.front());
      idleOrder_.pop_front();
      oldest.idle = false;
      victim = oldest.connection.lock();
    }
    ++mine;
    id = nextId_++;
    entries_.emplace(id, Entry{client, false, {}, {}});
    peak_ = std::max(peak_, entries_.size());
  }
  if (victim) victim->evict();
  return Admission::kAdmitted;
}

void ConnectionTable::idle(std::uint64_t id, std::weak_ptr<Evictable> connection) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  Entry& e = it->second;
  if (e.idle) idleOrder_.erase(e.idlePos);
  e.idle = true;
  e.connection = std::move(connection);
  e.idlePos = idleOrder_.insert(idleOrder_.end(), id);
}

void ConnectionTable::busy(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(id);
  if (it == entries_.end() || !it->second.idle) return;
  idleOrder_.erase(it->second.idlePos);
  it->second.idle = false;
}

void ConnectionTable::release(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  if (it->second.idle) idleOrder_.erase(it->second.idlePos);
  auto count = perClientCount_.find(it->second.client);
  if (count != perClientCount_.end() && --count->second == 0) perClientCount_.erase(count);
  entries_.erase(it);
}

std::size_t ConnectionTable::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

std::size_t ConnectionTable::takePeak() {
  std::lock_guard lock(mutex_);
  std::size_t p = peak_;
  peak_ = entries_.size();
  return p;
}

}  // namespace server
