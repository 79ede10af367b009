#include "squad_replies.h"

#include <iterator>

namespace server {
namespace {

// Whether `kept` was taken from `squad` itself (once expired it never is:
// `squad` is alive).
bool same(const std::weak_ptr<const std::vector<CardRecord>>& kept, const Squad& squad) {
  return !kept.owner_before(squad) && !squad.owner_before(kept);
}

}  // namespace

std::string SquadReplies::body(
    const std::string& playerId, const Squad& squad,
    const std::function<std::string(const std::vector<CardRecord>&)>& make) {
  // Held by nobody else: storage keeps no such object (one without a squad
  // memory, a squad read from the file and not kept, or a read that lost a
  // race with a write), so it will never be handed out again: no body was
  // kept for it, and one kept now would only take room.
  if (squad.use_count() <= 1) return make(*squad);
  Shard& s = shardOf(playerId);
  {
    std::lock_guard lock(s.mutex);
    auto it = s.byPlayer.find(playerId);
    if (it != s.byPlayer.end() && same(it->second->squad, squad)) {
      // Only marked: moving the entry to the front on every read touched
      // its neighbours' memory too, which showed in the profile.
      it->second->used = true;
      return it->second->body;
    }
  }
  std::string made = make(*squad);
  std::lock_guard lock(s.mutex);
  auto it = s.byPlayer.find(playerId);
  if (it != s.byPlayer.end()) {
    // Whichever of two readers comes last leaves its own pair: each body
    // stays with the squad it was made from.
    it->second->squad = squad;
    it->second->body = made;
    it->second->used = true;
    return made;
  }
  if (s.order.size() >= kPerShard) {
    // The oldest entry not read since it last came round goes; those read
    // meanwhile get another round.
    while (s.order.back().used) {
      s.order.back().used = false;
      s.order.splice(s.order.begin(), s.order, std::prev(s.order.end()));
    }
    s.byPlayer.erase(s.order.back().playerId);
    s.order.pop_back();
  }
  s.order.push_front({playerId, squad, made, false});
  s.byPlayer.emplace(playerId, s.order.begin());
  return made;
}

}  // namespace server
