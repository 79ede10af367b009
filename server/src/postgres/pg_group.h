#pragma once

// Transactions that must run one after the other under one advisory key
// (new accounts taking the free places of the leagues), gathered while they
// wait and run together: one transaction, one lock and one disk flush for a
// group, a savepoint for each body, so that one that fails is undone alone
// and every body sees what the bodies before it wrote.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

#include "postgres/pg.h"

namespace server::pg {

class Group {
 public:
  // `options` are those of each body's transaction (attempts, what counts
  // as a race lost, who hears of one). `committed` is told the number of
  // bodies each group committed and how long the group took. While
  // `othersWriting` says other writes are in flight, the next group starts
  // no sooner than the last one took to run, so that a crowd of bodies
  // takes at most about half of the database's time from them.
  Group(Pool& pool, std::int64_t key, TxOptions options,
        std::function<void(std::size_t, double)> committed = {},
        std::function<bool()> othersWriting = {});

  // Runs `body` in the next group, after the bodies queued before it, and
  // returns once the group's commit is durable. A body that throws is rolled
  // back to its savepoint and its exception is rethrown here; a body that
  // loses a race, or whose group could not commit, runs again in a later
  // group, up to the attempts allowed. When the commit's outcome is unknown
  // (the connection broke during it) every body of the group gets
  // CommitUnknown.
  void run(const std::function<void(Connection&)>& body);

  // At most this many bodies share a transaction: each savepoint that
  // writes takes a subtransaction, and beyond 64 of those in one
  // transaction every snapshot in the cluster gets slower.
  static constexpr std::size_t kMaxBodies = 32;

 private:
  struct Member {
    const std::function<void(Connection&)>* body = nullptr;
    int attempts = 0;
    bool done = false;
    std::exception_ptr error;
  };
  // What became of a body in its group: not run (the group failed first or
  // stopped before it), done, refused (its own exception), lost a race.
  enum class Ran { kNot, kDone, kRefused, kLost };
  // Takes the key, runs the queued bodies as one group and settles them.
  void lead();
  // Whether `m` is answered after its group ran (`groupError`: the group
  // did not commit; `unknown`: it may have); if not, it runs again.
  bool settle(Member& m, Ran ran, std::exception_ptr groupError, bool unknown);

  Pool& pool_;
  const std::int64_t key_;
  const TxOptions options_;
  std::function<void(std::size_t, double)> committed_;
  std::function<bool()> othersWriting_;
  std::chrono::steady_clock::time_point notBefore_{};  // under mutex_
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Member*> queue_;
  bool leading_ = false;
};

}  // namespace server::pg
