/*
 * Runs SQL over libpq in transactions that are retried when they lose a race. transact leases a
 * Connection from the Pool, queues BEGIN on it, runs the body and commits; the queued statements
 * leave in one pipeline with the first statement that is waited for. Failures surface as Error,
 * whose SQLSTATE decides between another run and giving up. A connection whose state is unknown
 * counts as broken, and its Lease frees the slot instead of returning it to the pool. An advisory
 * lock, shared by ordinary writes and exclusive for one that keeps losing, orders writes.
 */
#include "postgres/pg.h"

#include <libpq-fe.h>

#include <algorithm>
#include <random>
#include <thread>

namespace server::pg {
namespace {

// Gives an empty string when there is no result or no code, so such an Error is neither retryable
// nor a unique violation.
std::string sqlstateOf(const PGresult* r) {
  const char* s = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  return s ? s : "";
}

// libpq's messages end in a line break and may run over several lines.
std::string oneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// Tries a lost write gets before it waits for its turn.
constexpr int kFreeAttempts = 2;
// Key of the advisory lock that orders writes: each write holds it shared
// for its transaction, and one that has lost twice takes it alone.
constexpr std::int64_t kTurnKey = 7370624521;

// Read committed adds no clause, which leaves the level to the server's default.
std::string beginFor(const TxOptions& o) {
  std::string begin = "BEGIN";
  if (o.isolation == Isolation::kSerializable) begin += " ISOLATION LEVEL SERIALIZABLE";
  if (o.isolation == Isolation::kRepeatableRead) begin += " ISOLATION LEVEL REPEATABLE READ";
  if (o.readOnly) begin += " READ ONLY";
  return begin;
}

// Sleeps a random time whose ceiling doubles with each attempt, so that transactions that collided
// do not meet again in step. Attempt 1 waits 0.2 to 2 ms, attempt 3 up to 8 ms, and from attempt 6
// the ceiling stays at 64 ms. The generator is per thread and needs no lock.
void pause(int attempt) {
  thread_local std::minstd_rand rng(std::random_device{}());
  int ceiling = 1 << std::min(attempt, 6);  // 2, 4, ... 64 ms
  std::this_thread::sleep_for(
      std::chrono::microseconds(std::uniform_int_distribution<int>(200, ceiling * 1000)(rng)));
}

}  // namespace

// Takes ownership of the libpq result. PQclear accepts null, so destroying a moved-from Result
// does nothing.
Result::Result(PGresult* r) : r_(r) {}
Result::~Result() { PQclear(r_); }
int Result::rows() const { return PQntuples(r_); }
bool Result::null(int row, int col) const { return PQgetisnull(r_, row, col) != 0; }
std::string Result::text(int row, int col) const {
  return std::string(PQgetvalue(r_, row, col), static_cast<std::size_t>(PQgetlength(r_, row, col)));
}
// NULL reads as 0; a caller that must tell them apart asks null() first.
std::int64_t Result::i64(int row, int col) const {
  return null(row, col) ? 0 : std::stoll(PQgetvalue(r_, row, col));
}
// In text format a boolean is "t" or "f". libpq gives an empty string for NULL, whose first
// character is the terminator, so NULL reads as false.
bool Result::boolean(int row, int col) const { return PQgetvalue(r_, row, col)[0] == 't'; }
std::int64_t Result::affected() const {
  // PQcmdTuples gives an empty string for commands that count no rows, and stoll would throw on
  // it.
  const char* n = PQcmdTuples(r_);
  return n && *n ? std::stoll(n) : 0;
}

Connection::Connection(const std::string& conninfo,
                       std::function<void(const std::string&)> onPrepare)
    : onPrepare_(std::move(onPrepare)) {
  conn_ = PQconnectdb(conninfo.c_str());
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
    std::string msg = conn_ ? oneLine(PQerrorMessage(conn_)) : "out of memory";
    // libpq hands back an object even for a failed connection, and the destructor does not run
    // when the constructor throws, so it is freed here, after its message has been copied.
    PQfinish(conn_);
    conn_ = nullptr;
    throw Error("cannot connect to PostgreSQL at " + describe(conninfo) + ": " + msg, "");
  }
  // Server notices (such as "relation already exists, skipping") are not ours to print.
  PQsetNoticeProcessor(
      conn_, [](void*, const char*) {}, nullptr);
}

Connection::~Connection() { PQfinish(conn_); }

bool Connection::broken() const { return poisoned_ || PQstatus(conn_) != CONNECTION_OK; }

// Takes over r in both outcomes: success wraps it in a Result, failure copies its code and message
// before clearing it. A null r means libpq had no answer to give, so the text comes from the
// connection and the SQLSTATE is empty.
Result Connection::check(PGresult* r, const std::string& what) {
  ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
  if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) return Result(r);
  std::string state = sqlstateOf(r);
  std::string msg = r ? oneLine(PQresultErrorMessage(r)) : oneLine(PQerrorMessage(conn_));
  PQclear(r);
  throw Error("PostgreSQL " + what + ": " + msg, state);
}

void Connection::command(const std::string& sql) {
  settle();
  // With a queue waiting, the statement joins the pipeline, whose protocol allows one statement
  // per message. Text holding several statements therefore needs an empty queue, so that it goes
  // through PQexec.
  if (!deferred_.empty()) {
    Deferred last{sql, {}, {}, false};
    pipeline(&last);
    return;
  }
  check(PQexec(conn_, sql.c_str()), "command");
}

// Looks the statement up by its exact text and prepares it on first use, under the names s0, s1
// and so on. The entry is added after the server has accepted it, so a failed prepare is tried
// again next time.
const std::string& Connection::statementFor(const std::string& sql) {
  auto it = prepared_.find(sql);
  if (it == prepared_.end()) {
    std::string name = "s" + std::to_string(prepared_.size());
    check(PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr), "prepare");
    if (onPrepare_) onPrepare_(sql);
    it = prepared_.emplace(sql, std::move(name)).first;
  }
  return it->second;
}

namespace {
// The pointers lead into params, which must stay alive and unchanged until libpq has sent them. A
// null pointer binds NULL, while an empty text binds an empty string.
std::vector<const char*> valuesOf(const std::vector<Param>& params) {
  std::vector<const char*> values(params.size());
  for (std::size_t i = 0; i < params.size(); ++i)
    values[i] = params[i].isNull ? nullptr : params[i].text.c_str();
  return values;
}
}  // namespace

Result Connection::exec(const std::string& sql, const std::vector<Param>& params) {
  settle();
  if (!deferred_.empty()) {
    Deferred last{sql, params, {}, true};
    // The optional is engaged here: pipeline either throws or returns the result of the last
    // statement.
    return std::move(*pipeline(&last));
  }
  const std::string& name = statementFor(sql);
  auto values = valuesOf(params);
  return check(PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.size()), values.data(),
                              nullptr, nullptr, 0),
               "query");
}

void Connection::defer(std::string sql, std::vector<Param> params,
                       std::function<void(const Result&)> check, bool prepared) {
  deferred_.push_back({std::move(sql), std::move(params), std::move(check), prepared});
}

// A deferred check has to pass before COMMIT is sent, so one check anywhere in the queue costs an
// extra round trip. Without checks COMMIT closes the same pipeline; if an earlier statement fails,
// the server skips the COMMIT and the transaction can still be rolled back.
void Connection::commit() {
  settle();
  if (std::any_of(deferred_.begin(), deferred_.end(),
                  [](const Deferred& d) { return bool(d.check); }))
    pipeline(nullptr);
  command("COMMIT");
}

void Connection::sendWithoutWaiting(const std::string& sql) {
  settle();
  if (!deferred_.empty()) pipeline(nullptr);
  if (PQsendQuery(conn_, sql.c_str()) != 1)
    throw Error("PostgreSQL send: " + oneLine(PQerrorMessage(conn_)), "");
  unsettled_ = true;
}

void Connection::settle() {
  // The old answer must be drained before new work, because libpq enters pipeline mode only on an
  // idle connection.
  if (!unsettled_) return;
  unsettled_ = false;
  // Nothing depends on that answer; a connection that broke meanwhile shows
  // as broken to the statement that follows.
  while (PGresult* r = PQgetResult(conn_)) PQclear(r);
}

std::optional<Result> Connection::pipeline(const Deferred* last) {
  // The queue is emptied before anything can throw, so a failed batch is never sent a second time.
  std::vector<Deferred> batch = std::move(deferred_);
  deferred_.clear();
  if (last) batch.push_back(*last);
  // Statements are prepared (once per connection) before the pipeline opens.
  std::vector<const std::string*> names(batch.size(), nullptr);
  // PQprepare is a blocking call, which libpq refuses in pipeline mode. The stored pointers stay
  // valid while more statements are added, since an unordered_map does not move its elements.
  for (std::size_t i = 0; i < batch.size(); ++i)
    if (batch[i].prepared) names[i] = &statementFor(batch[i].sql);
  auto lost = [&](const char* what) {
    poisoned_ = true;  // its state is unknown: it is not used again
    return Error(std::string("PostgreSQL ") + what + ": " + oneLine(PQerrorMessage(conn_)), "");
  };
  if (PQenterPipelineMode(conn_) != 1) throw lost("pipeline");
  for (std::size_t i = 0; i < batch.size(); ++i) {
    auto values = valuesOf(batch[i].params);
    int n = static_cast<int>(values.size());
    // An unprepared statement is sent without its params, so it must not refer to any.
    int sent = names[i] ? PQsendQueryPrepared(conn_, names[i]->c_str(), n, values.data(), nullptr,
                                              nullptr, 0)
                        : PQsendQueryParams(conn_, batch[i].sql.c_str(), 0, nullptr, nullptr,
                                            nullptr, nullptr, 0);
    if (sent != 1) throw lost("send");
  }
  if (PQpipelineSync(conn_) != 1) throw lost("send");
  // Every answer is read up to the sync, whatever failed, so the connection
  // is left ready for the rollback; the first failure is thrown after.
  std::exception_ptr first;
  std::optional<Result> out;
  for (std::size_t i = 0; i < batch.size(); ++i) {
    PGresult* r = PQgetResult(conn_);
    if (!r) throw lost("query");
    // After one statement fails, the server skips the rest up to the sync. Those answers carry no
    // error of their own and must not hide the first one.
    if (PQresultStatus(r) == PGRES_PIPELINE_ABORTED) {
      PQclear(r);
    } else {
      try {
        Result res = check(r, "query");
        // The check runs while later answers are still unread, so it must not use this connection.
        // If it throws, the statements after it have still run on the server, and undoing them is
        // left to the rollback.
        if (batch[i].check) batch[i].check(res);
        if (last && i + 1 == batch.size()) out.emplace(std::move(res));
      } catch (...) {
        if (!first) first = std::current_exception();
      }
    }
    while (PGresult* extra = PQgetResult(conn_)) PQclear(extra);
  }
  // The sync has its own result after those of the statements, and pipeline mode can be left only
  // once it has been read.
  PGresult* sync = PQgetResult(conn_);
  bool synced = sync && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
  PQclear(sync);
  if (!synced || PQexitPipelineMode(conn_) != 1) throw lost("pipeline");
  if (first) std::rethrow_exception(first);
  return out;
}

std::int64_t Connection::copyIn(
    const std::string& table, const std::vector<std::string>& columns,
    const std::function<bool(std::vector<std::optional<std::string>>&)>& next) {
  std::string sql = "COPY " + table + "(";
  for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + columns[i];
  sql += ") FROM STDIN";
  settle();
  // COPY is not allowed in pipeline mode, so the queue, possibly with the BEGIN in it, goes ahead
  // separately.
  if (!deferred_.empty()) pipeline(nullptr);
  PGresult* start = PQexec(conn_, sql.c_str());
  if (PQresultStatus(start) != PGRES_COPY_IN) check(start, "copy");
  PQclear(start);
  // One row is reused for all calls, so next must set every field; one left alone repeats the
  // previous row's value.
  std::vector<std::optional<std::string>> row(columns.size());
  std::string line;
  std::int64_t count = 0;
  auto send = [&](bool last) {
    // Whole rows gather until the buffer passes 256 KiB (262144 bytes); the final call sends
    // whatever remains.
    if ((last || line.size() > 256 * 1024) && !line.empty()) {
      if (PQputCopyData(conn_, line.data(), static_cast<int>(line.size())) != 1)
        throw Error("PostgreSQL copy: " + oneLine(PQerrorMessage(conn_)), "");
      line.clear();
    }
  };
  while (next(row)) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i) line += '\t';
      if (!row[i]) {
        // An unescaped \N is NULL. A value that holds those two characters has its backslash
        // doubled below and so stays text: the fields a, NULL and \N become a, tab, \N, tab, \\N.
        line += "\\N";
        continue;
      }
      // COPY's text format: backslash escapes for the separators it uses.
      for (char ch : *row[i]) {
        switch (ch) {
          case '\\':
            line += "\\\\";
            break;
          case '\t':
            line += "\\t";
            break;
          case '\n':
            line += "\\n";
            break;
          case '\r':
            line += "\\r";
            break;
          default:
            line += ch;
        }
      }
    }
    line += '\n';
    ++count;
    send(false);
  }
  send(true);
  if (PQputCopyEnd(conn_, nullptr) != 1)
    throw Error("PostgreSQL copy: " + oneLine(PQerrorMessage(conn_)), "");
  // The server's verdict on the rows, such as a violated constraint, arrives here, after the end
  // of the data.
  check(PQgetResult(conn_), "copy");
  while (PGresult* extra = PQgetResult(conn_)) PQclear(extra);
  return count;
}

Pool::Pool(std::string conninfo, int size, std::function<void(const std::string&)> onPrepare)
    : conninfo_(std::move(conninfo)), size_(size), onPrepare_(std::move(onPrepare)) {
  if (size_ < 1) throw std::invalid_argument("a pool needs at least one connection");
  // Fail at start, with a clear message, rather than at the first request.
  idle_.push_back(std::make_unique<Connection>(conninfo_, onPrepare_));
  open_ = 1;
}

Pool::~Pool() = default;

Pool::Lease::~Lease() {
  // A moved-from lease has no pool and gives nothing back. A broken or discarded connection lowers
  // open_, which lets a waiter open a replacement.
  if (!pool_) return;
  if (c_ && !c_->broken()) {
    pool_->giveBack(std::move(c_));
    return;
  }
  std::lock_guard lock(pool_->mutex_);
  --pool_->open_;
  pool_->freed_.notify_one();
}

void Pool::giveBack(std::unique_ptr<Connection> c) {
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(c));
  freed_.notify_one();
}

Pool::Lease Pool::acquire() {
  std::unique_lock lock(mutex_);
  // Wakes for either an idle connection or room to open one. With size 4, three leased and none
  // idle, a caller opens the fourth; the next one waits.
  freed_.wait(lock, [this] { return !idle_.empty() || open_ < size_; });
  if (!idle_.empty()) {
    auto c = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(c));
  }
  // The slot is reserved before the mutex is released, so that callers connecting at the same time
  // cannot exceed size_. Connecting is slow and happens unlocked; if it fails, the slot is
  // returned and one waiter is woken to try.
  ++open_;
  lock.unlock();
  try {
    return Lease(*this, std::make_unique<Connection>(conninfo_, onPrepare_));
  } catch (...) {
    lock.lock();
    --open_;
    freed_.notify_one();
    throw;
  }
}

namespace {

// Rolls back what failed; a connection that cannot even do that is dropped.
void rollback(Pool::Lease& lease) {
  try {
    // Otherwise ROLLBACK would travel behind the queued statements and they would run first.
    lease->dropDeferred();
    lease->command("ROLLBACK");
  } catch (const Error&) {
    lease.discard();
  }
}

// Session locks go with the connection, so one that cannot be released here
// is released by dropping the connection.
void unlock(Pool::Lease& lease, std::int64_t key) {
  // The lease may be empty already, when the rollback before this failed and dropped the
  // connection.
  if (!lease.held()) return;
  try {
    lease->exec("SELECT pg_advisory_unlock($1)", {key});
  } catch (const Error&) {
    lease.discard();
  }
}

}  // namespace

// The lock belongs to the transaction, so it must come after BEGIN, and COMMIT or ROLLBACK
// releases it without an unlock call.
void deferBegin(Connection& c, const TxOptions& options) {
  c.defer(beginFor(options), {}, {}, false);
  if (!options.readOnly) c.defer("SELECT pg_advisory_xact_lock_shared($1)", {kTurnKey});
}

void transact(Pool& pool, const TxOptions& options, const std::function<void(Connection&)>& body) {
  for (int attempt = 1;; ++attempt) {
    Pool::Lease lease = pool.acquire();
    Connection& c = *lease;
    // A write that has lost twice takes the turn alone, before its snapshot
    // is taken: it waits for the writes in flight (on every server) to end,
    // holds back new ones, and so cannot lose again. When a crowd meets on
    // one row every write still ends after a few tries instead of losing
    // again and again.
    const bool queued = !options.readOnly && attempt > kFreeAttempts;
    // The exclusive turn is a session lock, which outlives COMMIT and ROLLBACK. It is released
    // after either of them, because a failed transaction refuses further statements until it is
    // rolled back.
    auto release = [&] {
      if (queued) unlock(lease, kTurnKey);
    };
    bool committing = false;
    try {
      if (queued) {
        c.exec("SELECT pg_advisory_lock($1)", {kTurnKey});
        // A plain BEGIN suffices, since the exclusive lock already covers the shared one.
        c.defer(beginFor(options), {}, {}, false);
      } else {
        // BEGIN (and the turn, held shared by every other write) travel
        // with the body's first statement.
        deferBegin(c, options);
      }
      body(c);
      committing = true;
      if (options.readOnly)
        c.sendWithoutWaiting("COMMIT");
      else
        c.commit();
    } catch (const RunAlone&) {
      rollback(lease);
      release();
      throw;
    } catch (const Error& e) {
      if (c.broken()) {
        lease.discard();
        // Once the commit has begun, a lost connection leaves its outcome open, and running the
        // body again could apply it twice. Before that point nothing was committed, so another
        // attempt may follow.
        if (committing) throw CommitUnknown(std::string("commit outcome unknown: ") + e.what());
        if (attempt >= options.attempts) throw;
        pause(attempt);
        continue;
      }
      rollback(lease);
      release();
      bool lost = e.retryable() || (options.retryUniqueViolations && e.uniqueViolation());
      // With the default of 10 attempts, the tenth loss reaches the caller as the original Error.
      if (!lost || attempt >= options.attempts) throw;
      if (options.retrying) options.retrying();
      pause(attempt);
      continue;
    } catch (...) {
      // Exceptions of the body's own are not races: they undo the transaction and pass through
      // without another run.
      rollback(lease);
      release();
      throw;
    }
    release();
    return;
  }
}

int migrate(Pool& pool, const std::vector<std::string>& steps) {
  int version = 0;
  transact(pool, {}, [&](Connection& c) {
    // Held until this transaction ends; the key is this schema's own.
    c.exec("SELECT pg_advisory_xact_lock(7370624520)");
    c.command("CREATE TABLE IF NOT EXISTS schema_version(version integer NOT NULL)");
    Result r = c.exec("SELECT version FROM schema_version");
    // Read afresh on each run of the body, so a retry does not start from a version that was
    // rolled back.
    version = r.rows() ? r.i32(0, 0) : 0;
    if (version > static_cast<int>(steps.size()))
      throw std::runtime_error("database schema " + std::to_string(version) +
                               " is newer than this server understands");
    if (!r.rows()) c.exec("INSERT INTO schema_version(version) VALUES(0)");
    // Starts at the stored version: with 2 stored and 5 steps, steps[2] to steps[4] run and 5 is
    // written. All of it is one transaction, so a failing step leaves the old schema and version
    // in place.
    for (; version < static_cast<int>(steps.size()); ++version) c.command(steps[version]);
    c.exec("UPDATE schema_version SET version = $1", {version});
  });
  return version;
}

std::string describe(const std::string& conninfo) {
  char* err = nullptr;
  PQconninfoOption* opts = PQconninfoParse(conninfo.c_str(), &err);
  if (!opts) {
    PQfreemem(err);
    return "(an address PostgreSQL cannot read)";
  }
  std::string out;
  for (std::string_view key : {"host", "hostaddr", "port", "dbname", "user"}) {
    for (PQconninfoOption* o = opts; o->keyword; ++o) {
      if (key != o->keyword || !o->val || !*o->val) continue;
      if (!out.empty()) out += ' ';
      out += std::string(key) + "=" + o->val;
    }
  }
  PQconninfoFree(opts);
  return out.empty() ? "(libpq defaults)" : out;
}

bool holdsPassword(const std::string& conninfo) {
  char* err = nullptr;
  PQconninfoOption* opts = PQconninfoParse(conninfo.c_str(), &err);
  PQfreemem(err);
  bool found = false;
  // An address libpq cannot parse yields no options, so the answer is then false.
  for (PQconninfoOption* o = opts; o && o->keyword; ++o)
    if (std::string_view(o->keyword) == "password" && o->val && *o->val) found = true;
  PQconninfoFree(opts);
  return found;
}

}  // namespace server::pg
