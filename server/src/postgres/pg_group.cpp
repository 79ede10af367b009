#include "postgres/pg_group.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

namespace server::pg {
namespace {

bool lostRace(const Error& e, const TxOptions& o) {
  return e.retryable() || (o.retryUniqueViolations && e.uniqueViolation());
}

// Undoes a body that failed. Statements it left deferred are sent first and
// may fail on their own (they are undone all the same), so the rollback is
// sent twice at most.
void undo(Connection& c) {
  try {
    c.command("ROLLBACK TO SAVEPOINT body");
  } catch (const Error&) {
    if (c.broken()) throw;
    c.command("ROLLBACK TO SAVEPOINT body");
  }
}

std::string whatOf(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& x) {
    return x.what();
  } catch (...) {
    return "unknown failure";
  }
}

void pauseAfterFailure() {
  thread_local std::minstd_rand rng(std::random_device{}());
  std::this_thread::sleep_for(
      std::chrono::microseconds(std::uniform_int_distribution<int>(500, 5000)(rng)));
}

constexpr std::chrono::steady_clock::duration kLongestPause = std::chrono::milliseconds(100);

}  // namespace

bool Group::settle(Member& m, Ran ran, std::exception_ptr groupError, bool unknown) {
  if (!groupError || unknown) {
    // What it did was committed, or may have been.
    switch (ran) {
      case Ran::kDone:
        m.error = groupError ? std::make_exception_ptr(
                                   CommitUnknown("commit outcome unknown: " + whatOf(groupError)))
                             : nullptr;
        return true;
      case Ran::kRefused:
        return true;
      case Ran::kNot:
        return false;
      case Ran::kLost:
        break;
    }
  } else if (!m.error || ran == Ran::kNot) {
    // Nothing of the group stands: every body of it runs again.
    m.error = groupError;
  }
  if (++m.attempts >= options_.attempts) return true;
  m.error = nullptr;
  return false;
}

Group::Group(Pool& pool, std::int64_t key, TxOptions options,
             std::function<void(std::size_t, double)> committed,
             std::function<bool()> othersWriting)
    : pool_(pool),
      key_(key),
      options_(std::move(options)),
      committed_(std::move(committed)),
      othersWriting_(std::move(othersWriting)) {}

void Group::run(const std::function<void(Connection&)>& body) {
  Member me;
  me.body = &body;
  std::unique_lock lock(mutex_);
  queue_.push_back(&me);
  while (!me.done) {
    if (leading_) {
      changed_.wait(lock);
      continue;
    }
    // Whoever finds nobody leading runs the next group, which holds this
    // body unless more than a group's worth queued before it.
    leading_ = true;
    auto notBefore = notBefore_;
    lock.unlock();
    // Bodies arriving meanwhile join the group.
    std::this_thread::sleep_until(notBefore);
    lead();
    lock.lock();
  }
  lock.unlock();
  if (me.error) std::rethrow_exception(me.error);
}

void Group::lead() {
  const auto start = std::chrono::steady_clock::now();
  auto keyHeld = start;
  std::vector<Member*> batch;
  std::vector<Ran> ran;  // what became of each body
  auto take = [&] {
    std::lock_guard lock(mutex_);
    while (!queue_.empty() && batch.size() < kMaxBodies) {
      batch.push_back(queue_.front());
      queue_.pop_front();
    }
    ran.assign(batch.size(), Ran::kNot);
  };
  std::exception_ptr groupError;
  bool unknown = false;
  std::size_t done = 0;
  try {
    Pool::Lease lease = pool_.acquire();
    Connection& c = *lease;
    bool committing = false;
    try {
      // Taken before the group's snapshot, so the group starts from the
      // previous holder's commit, on this server or another; the bodies
      // queued meanwhile all join this group.
      c.exec("SELECT pg_advisory_lock($1)", {key_});
      c.setAlone(key_);
      take();
      keyHeld = std::chrono::steady_clock::now();
      deferBegin(c, options_);
      for (std::size_t i = 0; i < batch.size(); ++i) {
        c.defer("SAVEPOINT body", {}, {}, false);
        try {
          (*batch[i]->body)(c);
          // Whatever the body deferred is sent now, so that its failure
          // is this body's and not the next one's.
          c.flush();
          c.defer("RELEASE SAVEPOINT body", {}, {}, false);
          ran[i] = Ran::kDone;
          ++done;
        } catch (const Error& e) {
          if (c.broken()) throw;
          undo(c);
          batch[i]->error = std::current_exception();
          if (!lostRace(e, options_)) {
            ran[i] = Ran::kRefused;
            continue;
          }
          // The group's snapshot is older than the row this body met, and
          // the bodies after it would meet it too: they run in the next group.
          ran[i] = Ran::kLost;
          break;
        } catch (...) {
          if (c.broken()) throw;
          undo(c);
          batch[i]->error = std::current_exception();
          ran[i] = Ran::kRefused;
        }
      }
      committing = true;
      c.commit();
    } catch (...) {
      groupError = std::current_exception();
      if (c.broken()) {
        lease.discard();
        unknown = committing;
      } else {
        try {
          c.dropDeferred();
          c.command("ROLLBACK");
        } catch (const Error&) {
          lease.discard();
        }
      }
    }
    if (lease.held()) {
      c.setAlone(0);
      // A session lock goes with its connection: one that cannot be
      // released here is released by dropping the connection.
      try {
        c.exec("SELECT pg_advisory_unlock($1)", {key_});
      } catch (const Error&) {
        lease.discard();
      }
    }
  } catch (...) {
    groupError = std::current_exception();  // no connection, or no lock
  }
  // Bodies waiting on a group that failed before taking them count it as
  // a try of theirs, so that a database gone away does not keep them forever.
  if (batch.empty() && groupError) take();
  if (!groupError && done && committed_)
    committed_(done,
               std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  std::size_t again = 0;
  {
    std::lock_guard lock(mutex_);
    // Back to the front of the queue in their order, for the next group.
    for (std::size_t i = batch.size(); i-- > 0;) {
      Member& m = *batch[i];
      if (settle(m, ran[i], groupError, unknown)) {
        m.done = true;
        continue;
      }
      if (ran[i] != Ran::kNot) ++again;
      queue_.push_front(&m);
    }
    auto now = std::chrono::steady_clock::now();
    notBefore_ =
        othersWriting_ && othersWriting_() ? now + std::min(now - keyHeld, kLongestPause) : now;
    leading_ = false;
  }
  changed_.notify_all();
  if (options_.retrying)
    for (std::size_t i = 0; i < again; ++i) options_.retrying();
  if (groupError) pauseAfterFailure();
}

}  // namespace server::pg
