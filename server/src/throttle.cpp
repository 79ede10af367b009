/*
 * Each client has two token budgets that refill with time, but only when looked at: budgetOf()
 * finds or creates the entry and tops it up, then unknownId() or takeNewAccount() spends from it.
 * When unknownId() uses up a budget it stores a block end in the entry and raises the shared
 * atomic that blocked() reads before it bothers with the lock. The map is touched only with mutex_
 * held, and budgetOf() and forgetRested() rely on their callers to hold it.
 */
#include "throttle.h"

#include <algorithm>

namespace server {
namespace {

// Addresses tracked at most; one entry is about a hundred bytes. Past this,
// addresses whose budgets are full again are forgotten first.
constexpr std::size_t kMaxTracked = 1 << 17;

double perSecond(int perPeriod, double seconds) { return perPeriod / seconds; }

}  // namespace

ClientThrottle::Budget& ClientThrottle::budgetOf(const ClientKey& client,
                                                 std::chrono::steady_clock::time_point now) {
  auto it = budgets_.find(client);
  if (it == budgets_.end()) {
    // Making room has to come before the insert: a fresh entry has full budgets, counts as rested,
    // and would be swept away at once.
    if (budgets_.size() >= kMaxTracked) forgetRested(now);
    Budget fresh;
    fresh.unknown = limits_.unknownIdsPerMinute;
    // At least one, because takeNewAccount() needs a whole token and a burst of 0 would refuse
    // every account.
    fresh.accounts = std::max(1, limits_.newAccountsBurst);
    fresh.updated = now;
    it = budgets_.emplace(client, fresh).first;
  }
  Budget& b = it->second;
  double elapsed = std::chrono::duration<double>(now - b.updated).count();
  if (elapsed > 0) {
    // At 30 a minute half a token returns each second, so 10 quiet seconds give back 5, up to the
    // cap of 30.
    b.unknown = std::min<double>(limits_.unknownIdsPerMinute,
                                 b.unknown + elapsed * perSecond(limits_.unknownIdsPerMinute, 60));
    b.accounts =
        std::min<double>(std::max(1, limits_.newAccountsBurst),
                         b.accounts + elapsed * perSecond(limits_.newAccountsPerHour, 3600));
    b.updated = now;
  }
  return b;
}

void ClientThrottle::forgetRested(std::chrono::steady_clock::time_point now) {
  for (auto it = budgets_.begin(); it != budgets_.end();) {
    const Budget& b = it->second;
    double elapsed = std::chrono::duration<double>(now - b.updated).count();
    // A rested entry is no different from a fresh one, so erasing it changes no later answer.
    bool rested = now >= b.blockedUntil &&
                  b.unknown + elapsed * perSecond(limits_.unknownIdsPerMinute, 60) >=
                      limits_.unknownIdsPerMinute &&
                  b.accounts + elapsed * perSecond(limits_.newAccountsPerHour, 3600) >=
                      std::max(1, limits_.newAccountsBurst);
    it = rested ? budgets_.erase(it) : std::next(it);
  }
  // A spread-out flood can keep every entry busy; then the oldest half goes,
  // which at worst forgives some of them early.
  if (budgets_.size() >= kMaxTracked) {
    std::vector<std::pair<std::chrono::steady_clock::time_point, ClientKey>> byAge;
    byAge.reserve(budgets_.size());
    for (const auto& [k, b] : budgets_) byAge.emplace_back(b.updated, k);
    // Only a split around the median is needed, not a full sort: the first half then holds the
    // older entries in no particular order.
    std::nth_element(byAge.begin(), byAge.begin() + static_cast<long>(byAge.size() / 2),
                     byAge.end());
    for (std::size_t i = 0; i < byAge.size() / 2; ++i) budgets_.erase(byAge[i].second);
  }
}

bool ClientThrottle::blocked(const ClientKey& client) {
  if (limits_.unknownIdsPerMinute <= 0) return false;
  auto now = now_();
  // The latest end is only ever raised, so once it has passed no entry can still be blocked.
  if (now.time_since_epoch().count() >= latestBlockEnd_.load(std::memory_order_acquire))
    return false;
  std::lock_guard lock(mutex_);
  auto it = budgets_.find(client);
  return it != budgets_.end() && now < it->second.blockedUntil;
}

void ClientThrottle::unknownId(const ClientKey& client) {
  if (limits_.unknownIdsPerMinute <= 0) return;
  auto now = now_();
  std::lock_guard lock(mutex_);
  Budget& b = budgetOf(client, now);
  b.unknown -= 1;
  // Tokens are fractions, so less than one whole token counts as spent: of 30 quick requests the
  // 30th sets the block.
  if (b.unknown < 1) {  // the budget is spent: this was the last one
    b.blockedUntil = now + limits_.penalty;
    b.unknown = 0;
    auto end = b.blockedUntil.time_since_epoch().count();
    if (end > latestBlockEnd_.load(std::memory_order_relaxed))
      latestBlockEnd_.store(end, std::memory_order_release);
  }
}

bool ClientThrottle::takeNewAccount(const ClientKey& client) {
  if (limits_.newAccountsPerHour <= 0) return true;
  auto now = now_();
  std::lock_guard lock(mutex_);
  Budget& b = budgetOf(client, now);
  if (b.accounts < 1) return false;
  b.accounts -= 1;
  return true;
}

}  // namespace server
