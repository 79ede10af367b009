#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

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
class ConnectionTable {
 public:
  ConnectionTable(std::size_t total, std::size_t perClient);

  enum class Admission { kAdmitted, kClientFull, kServerFull };
  // On kAdmitted `id` names the new entry.
  Admission admit(const ClientKey& client, std::uint64_t& id);
  void idle(std::uint64_t id, std::weak_ptr<Evictable> connection);
  void busy(std::uint64_t id);
  void release(std::uint64_t id);

  std::size_t size() const;
  // The most connections open at once since the last call.
  std::size_t takePeak();
  std::size_t total() const { return total_; }
  std::size_t perClient() const { return perClient_; }

 private:
  struct Entry {
    ClientKey client;
    bool idle = false;
    std::list<std::uint64_t>::iterator idlePos;
    std::weak_ptr<Evictable> connection;
  };
  const std::size_t total_, perClient_;
  // Newcomers may briefly exceed the total while evicted connections close;
  // this bounds that overlap (and the descriptors it needs).
  const std::size_t evictionSlack_;
  mutable std::mutex mutex_;
  std::unordered_map<std::uint64_t, Entry> entries_;
  std::map<ClientKey, std::size_t> perClientCount_;
  std::list<std::uint64_t> idleOrder_;  // longest idle first
  std::uint64_t nextId_ = 1;
  std::size_t peak_ = 0;
};

}  // namespace server
