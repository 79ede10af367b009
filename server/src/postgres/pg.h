#pragma once

// A thin layer over libpq: connections with their prepared statements, a
// bounded pool, and transactions that are retried when PostgreSQL reports a
// serialization failure or a deadlock. Every value travels as a bound
// parameter; no caller ever splices a value into SQL text.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct pg_conn;
struct pg_result;

namespace server::pg {

class Error : public std::runtime_error {
 public:
  Error(const std::string& message, std::string sqlstate)
      : std::runtime_error(message), sqlstate_(std::move(sqlstate)) {}
  // Five-character SQLSTATE, empty when the failure did not come from the server.
  const std::string& sqlstate() const { return sqlstate_; }
  // The transaction lost a race and may simply be run again.
  bool retryable() const { return sqlstate_ == "40001" || sqlstate_ == "40P01"; }
  bool uniqueViolation() const { return sqlstate_ == "23505"; }

 private:
  std::string sqlstate_;
};

// The commit was sent but no answer came: the transaction may or may not
// have been applied, so it is never retried blindly.
class CommitUnknown : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown by a transaction's body that must run one at a time among the
// bodies naming the same key (new accounts taking the free places of the
// leagues): transact rolls the transaction back and passes this on, and the
// caller runs the body in that key's Group (pg_group.h), which holds the key
// (an advisory lock, across servers) from before its snapshot.
struct RunAlone {
  std::int64_t key;
};

class Result {
 public:
  explicit Result(pg_result* r);
  ~Result();
  Result(Result&& other) noexcept : r_(other.r_) { other.r_ = nullptr; }
  Result& operator=(Result&&) = delete;
  Result(const Result&) = delete;

  int rows() const;
  bool null(int row, int col) const;
  std::string text(int row, int col) const;
  std::int64_t i64(int row, int col) const;
  int i32(int row, int col) const { return static_cast<int>(i64(row, col)); }
  bool boolean(int row, int col) const;  // a `boolean` column
  // Rows an INSERT, UPDATE or DELETE touched.
  std::int64_t affected() const;

 private:
  pg_result* r_;
};

// One bound value in text form; std::nullopt binds NULL.
struct Param {
  Param(std::int64_t v) : text(std::to_string(v)) {}
  Param(int v) : text(std::to_string(v)) {}
  Param(bool v) : text(v ? "t" : "f") {}
  Param(std::string v) : text(std::move(v)) {}
  Param(const char* v) : text(v) {}
  Param(std::string_view v) : text(v) {}
  Param(std::nullopt_t) : isNull(true) {}
  std::string text;
  bool isNull = false;
};

class Connection {
 public:
  // `conninfo` is a libpq connection string or postgresql:// address.
  // `onPrepare`, if given, sees the text of each statement as it is first
  // prepared on this connection.
  explicit Connection(const std::string& conninfo,
                      std::function<void(const std::string&)> onPrepare = {});
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Runs `sql` with its $1.. parameters bound, as a statement prepared once
  // per connection. Statements deferred before it go in the same round trip.
  Result exec(const std::string& sql, const std::vector<Param>& params = {});
  // Runs a statement without parameters and without preparing it (BEGIN,
  // COMMIT, schema text of several statements), after any deferred ones.
  void command(const std::string& sql);

  // Queues a statement whose answer nobody waits for: it is sent with the
  // next statement that is waited for (or the commit), in one round trip, in
  // the order given. An error it meets is thrown there; `check`, if given,
  // sees its result then and may throw too. `prepared` false sends `sql`
  // as it is (one statement without parameters, such as BEGIN).
  void defer(std::string sql, std::vector<Param> params = {},
             std::function<void(const Result&)> check = {}, bool prepared = true);
  // Sends what is deferred now and waits for it (nothing if nothing is).
  void flush() {
    if (!deferred_.empty()) pipeline(nullptr);
  }
  // Commits, in the round trip of whatever is deferred, unless a deferred
  // statement has a check to pass first: a refusal must still roll back.
  void commit();
  // Forgets what was deferred and not yet sent.
  void dropDeferred() { deferred_.clear(); }
  // Sends a statement without parameters and reads its answer only when the
  // connection is next used, for the end of a read-only transaction, whose
  // outcome changes nothing.
  void sendWithoutWaiting(const std::string& sql);

  // Streams rows into `table`'s `columns` with COPY. `next` fills one row
  // (nullopt for NULL) and returns false when there are no more.
  std::int64_t copyIn(const std::string& table, const std::vector<std::string>& columns,
                      const std::function<bool(std::vector<std::optional<std::string>>&)>& next);

  bool broken() const;

  // The RunAlone key this connection's transaction holds, 0 for none.
  std::int64_t alone() const { return alone_; }
  void setAlone(std::int64_t key) { alone_ = key; }

 private:
  struct Deferred {
    std::string sql;
    std::vector<Param> params;
    std::function<void(const Result&)> check;
    bool prepared = true;
  };
  Result check(pg_result* r, const std::string& what);
  const std::string& statementFor(const std::string& sql);
  // Reads the answer left by sendWithoutWaiting.
  void settle();
  // Sends what is deferred, then `last` if given, as one pipeline; returns
  // the result of `last`.
  std::optional<Result> pipeline(const Deferred* last);

  pg_conn* conn_ = nullptr;
  std::vector<Deferred> deferred_;
  bool unsettled_ = false;
  bool poisoned_ = false;
  std::int64_t alone_ = 0;
  std::function<void(const std::string&)> onPrepare_;
  std::unordered_map<std::string, std::string> prepared_;  // sql -> statement name
};

// Connections opened on demand up to `size`; a caller waits for a free one.
class Pool {
 public:
  Pool(std::string conninfo, int size, std::function<void(const std::string&)> onPrepare = {});
  ~Pool();
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  class Lease {
   public:
    Lease(Pool& pool, std::unique_ptr<Connection> c) : pool_(&pool), c_(std::move(c)) {}
    Lease(Lease&& other) noexcept
        : pool_(std::exchange(other.pool_, nullptr)), c_(std::move(other.c_)) {}
    ~Lease();
    Connection& operator*() { return *c_; }
    Connection* operator->() { return c_.get(); }
    // The connection is not returned to the pool (it broke).
    void discard() { c_.reset(); }
    bool held() const { return c_ != nullptr; }

   private:
    Pool* pool_;
    std::unique_ptr<Connection> c_;
  };

  Lease acquire();

 private:
  friend class Lease;
  void giveBack(std::unique_ptr<Connection> c);

  std::string conninfo_;
  int size_;
  std::function<void(const std::string&)> onPrepare_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<Connection>> idle_;
  int open_ = 0;  // idle and leased together
};

enum class Isolation { kReadCommitted, kRepeatableRead, kSerializable };

struct TxOptions {
  Isolation isolation = Isolation::kReadCommitted;
  bool readOnly = false;
  int attempts = 10;  // runs at most this often when it keeps losing races
  // A unique index refusing a row is taken as a race lost too: a
  // concurrent transaction made that row first, and running again sees it.
  bool retryUniqueViolations = false;
  // Told each time `body` is about to run again after a race lost.
  std::function<void()> retrying = nullptr;
};

// Runs `body` in one transaction and commits it. On a serialization failure
// or a deadlock the transaction is rolled back and `body` runs again, at most
// `attempts` times, after a short random pause (and from the third run on
// one at a time among such runs); a broken connection before the commit is
// replaced the same way. `body` must therefore have no effect
// outside the database that a second run would repeat.
void transact(Pool& pool, const TxOptions& options, const std::function<void(Connection&)>& body);

// Defers the BEGIN of a transaction with `options`, and for a write the
// share of the turn that every write holds while it runs (see transact).
void deferBegin(Connection& c, const TxOptions& options);

template <class R, class F>
R transactFor(Pool& pool, const TxOptions& options, F&& body) {
  std::optional<R> out;
  transact(pool, options, [&](Connection& c) { out = body(c); });
  return std::move(*out);
}

// Brings the schema up to date: steps[i] moves version i to version i + 1.
// Several servers may start at once: an advisory lock lets one of them
// migrate while the others wait and then find nothing to do. Throws when the
// database carries a newer version than `steps` knows.
int migrate(Pool& pool, const std::vector<std::string>& steps);

// The address as it may be shown in a log or an error: host, port, database
// and user, never the password.
std::string describe(const std::string& conninfo);
bool holdsPassword(const std::string& conninfo);

}  // namespace server::pg
