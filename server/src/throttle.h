#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <unordered_map>

#include "client_key.h"

namespace server {

// Budgets per client address for what only a guesser or a flood needs: a
// player's id is the only credential on the wire, so requests naming ids
// that have no account are counted, and past the budget the address gets
// 429 on every endpoint for a while (answering 404 against 200 any longer
// would keep telling which ids exist). A real client never names an unknown
// id once its identity request has run. New accounts are budgeted apart:
// a household makes a few, a script thousands a second.
class ClientThrottle {
 public:
  struct Limits {
    int unknownIdsPerMinute = 30;  // 0: no limit
    std::chrono::milliseconds penalty{300000};
    int newAccountsPerHour = 60;  // 0: no limit
    int newAccountsBurst = 10;
  };
  using Now = std::function<std::chrono::steady_clock::time_point()>;

  explicit ClientThrottle(Limits limits, Now now = &std::chrono::steady_clock::now)
      : limits_(limits), now_(std::move(now)) {}

  bool limitsNewAccounts() const { return limits_.newAccountsPerHour > 0; }
  bool blocked(const ClientKey& client);
  // A request named an id with no account.
  void unknownId(const ClientKey& client);
  // Takes one new account from the address's budget; false if it is spent.
  bool takeNewAccount(const ClientKey& client);

 private:
  struct Budget {
    double unknown = 0, accounts = 0;  // tokens left
    std::chrono::steady_clock::time_point updated{}, blockedUntil{};
  };
  Budget& budgetOf(const ClientKey& client, std::chrono::steady_clock::time_point now);
  void forgetRested(std::chrono::steady_clock::time_point now);

  const Limits limits_;
  const Now now_;
  std::mutex mutex_;
  std::unordered_map<ClientKey, Budget, ClientKeyHash> budgets_;
  // The end of the latest block given to any address. Every request asks
  // blocked(), and almost always no address is blocked: this answers that
  // without the lock.
  std::atomic<std::chrono::steady_clock::rep> latestBlockEnd_{
      std::chrono::steady_clock::time_point::min().time_since_epoch().count()};
};

}  // namespace server
