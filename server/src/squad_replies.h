#pragma once

// The squad read's reply bodies, kept while storage keeps handing out the
// same squad. A squad storage hands out is never changed; a write that
// changes it makes storage hand out a new object. So a body made from an
// object is that squad's reply for as long as storage hands out that object,
// and is never used for another: each entry holds a weak reference to its
// squad and compares by that reference's owner, which no newer squad can
// share while the entry lives; the old squad's cards are freed all the same
// once storage lets go of it.
//
// Split in shards by player, each with its own lock; a full shard lets go of
// its oldest entry not read since it last came round (a clock, so a read
// only marks its entry).

#include <array>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "cartas/server/storage.h"

namespace server {

class SquadReplies {
 public:
  static constexpr std::size_t kShards = 64;
  static constexpr std::size_t kPerShard = 512;

  // The reply body for `squad` as storage just handed it out for the player:
  // the kept one if it was made from this very object, else made by `make`
  // and kept in its place.
  std::string body(const std::string& playerId, const Squad& squad,
                   const std::function<std::string(const std::vector<CardRecord>&)>& make);

 private:
  struct Entry {
    std::string playerId;
    std::weak_ptr<const std::vector<CardRecord>> squad;
    std::string body;
    bool used = false;  // read since it last came round
  };
  struct Shard {
    std::mutex mutex;
    std::list<Entry> order;  // newest (or latest spared) first
    std::unordered_map<std::string, std::list<Entry>::iterator> byPlayer;
  };
  Shard& shardOf(const std::string& playerId) {
    return shards_[std::hash<std::string>{}(playerId) % kShards];
  }
  std::array<Shard, kShards> shards_;
};

}  // namespace server
