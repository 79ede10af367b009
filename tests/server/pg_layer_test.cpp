// The PostgreSQL connection layer against a real cluster: races retried
// until they win, other failures not retried, migrations run once however
// many servers start together, and no password in any message.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <latch>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "pg_cluster.h"
#include "postgres/pg.h"
#include "postgres/pg_group.h"

namespace {

using namespace server::pg;
using testing_server::ScratchDatabase;

TEST(PostgresLayer, RacingTransactionsAreRetriedUntilEveryOneCounts) {
  ScratchDatabase db;
  Pool pool(db.url(), 8);
  transact(pool, {}, [](Connection& c) {
    c.command("CREATE TABLE counter(id int PRIMARY KEY, n int NOT NULL)");
    c.command("INSERT INTO counter VALUES (1, 0), (2, 0)");
  });
  std::atomic<int> retried{0};
  auto inThreads = [](const std::function<void(int)>& work) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) threads.emplace_back(work, t);
    for (auto& t : threads) t.join();
  };
  // Read, then write what was read plus one: without serializable isolation
  // and its retries, increments would be lost.
  inThreads([&](int) {
    for (int i = 0; i < 25; ++i) {
      int runs = 0;
      transact(pool, {Isolation::kSerializable}, [&](Connection& c) {
        if (++runs > 1) ++retried;
        int n = c.exec("SELECT n FROM counter WHERE id = 1").i32(0, 0);
        c.exec("UPDATE counter SET n = $1 WHERE id = 1", {n + 1});
      });
    }
  });
  // Two transactions lock the two rows in opposite orders, each waiting
  // until the other holds its first row: a sure deadlock, which PostgreSQL
  // breaks by failing one side, which then runs again.
  std::latch bothHoldOne(2);
  std::atomic<int> deadlockRuns{0};
  std::vector<std::thread> pair;
  for (int first : {1, 2}) {
    pair.emplace_back([&, first] {
      bool waited = false;
      transact(pool, {}, [&](Connection& c) {
        ++deadlockRuns;
        c.exec("UPDATE counter SET n = n + 1000 WHERE id = $1", {first});
        if (!waited) {
          waited = true;
          bothHoldOne.arrive_and_wait();
        }
        c.exec("UPDATE counter SET n = n + 1000 WHERE id = $1", {3 - first});
      });
    });
  }
  for (auto& t : pair) t.join();
  EXPECT_GE(deadlockRuns.load(), 3);  // one side, at least, ran again
  EXPECT_EQ(db.scalar("SELECT n FROM counter WHERE id = 1"), std::to_string(200 + 2000));
  EXPECT_EQ(db.scalar("SELECT n FROM counter WHERE id = 2"), "2000");
  EXPECT_GT(retried.load(), 0);  // the race really happened
}

TEST(PostgresLayer, OnlyLostRacesAreRetriedAndOnlyABoundedNumberOfTimes) {
  ScratchDatabase db;
  Pool pool(db.url(), 2);
  transact(pool, {}, [](Connection& c) { c.command("CREATE TABLE t(id int PRIMARY KEY)"); });
  struct Case {
    const char* sqlstate;
    int expectedRuns;
  };
  const Case cases[] = {{"40001", 4}, {"40P01", 4}, {"23505", 1}, {"22012", 1}};
  for (const Case& k : cases) {
    int runs = 0;
    try {
      transact(pool, {Isolation::kReadCommitted, false, 4}, [&](Connection& c) {
        ++runs;
        c.exec("INSERT INTO t VALUES ($1)", {runs});
        c.command(std::string("DO $$ BEGIN RAISE EXCEPTION 'boom' USING ERRCODE = '") + k.sqlstate +
                  "'; END $$");
      });
      ADD_FAILURE() << k.sqlstate << " was swallowed";
    } catch (const Error& e) {
      EXPECT_EQ(e.sqlstate(), k.sqlstate);
    }
    EXPECT_EQ(runs, k.expectedRuns) << k.sqlstate;
    EXPECT_EQ(db.scalar("SELECT count(*) FROM t"), "0") << k.sqlstate;  // all rolled back
  }
  // The pool still works after all those failures.
  transact(pool, {}, [](Connection& c) { c.exec("INSERT INTO t VALUES (99)"); });
  EXPECT_EQ(db.scalar("SELECT count(*) FROM t"), "1");
}

TEST(PostgresLayer, DeferredStatementsRunInOrderAndTheirFailuresRollBackTheWhole) {
  ScratchDatabase db;
  Pool pool(db.url(), 1);
  transact(pool, {}, [](Connection& c) { c.command("CREATE TABLE t(id int PRIMARY KEY, n int)"); });
  // Seen by the next statement waited for, in the order given.
  int sum = transactFor<int>(pool, {}, [](Connection& c) {
    c.defer("INSERT INTO t VALUES (1, 10)");
    c.defer("UPDATE t SET n = n * 2 WHERE id = $1", {1});
    return c.exec("SELECT n FROM t WHERE id = 1").i32(0, 0);
  });
  EXPECT_EQ(sum, 20);
  struct Case {
    const char* what;
    std::function<void(Connection&)> body;
  };
  const Case cases[] = {
      {"a deferred failure met by the next query",
       [](Connection& c) {
         c.defer("INSERT INTO t VALUES (2, 0)");
         c.defer("INSERT INTO t VALUES (1, 0)");  // taken
         c.defer("INSERT INTO t VALUES (3, 0)");
         c.exec("SELECT 1");
       }},
      {"a deferred failure met by the commit",
       [](Connection& c) {
         c.exec("INSERT INTO t VALUES (2, 0)");
         c.defer("INSERT INTO t VALUES (1, 0)");
       }},
      {"a deferred check refusing its result",
       [](Connection& c) {
         c.defer("INSERT INTO t VALUES (2, 0)");
         c.defer("UPDATE t SET n = 0 WHERE id = 99", {}, [](const Result& r) {
           if (r.affected() != 1) throw std::runtime_error("no such row");
         });
       }},
  };
  for (const Case& k : cases) {
    EXPECT_ANY_THROW(transact(pool, {}, k.body)) << k.what;
    EXPECT_EQ(db.scalar("SELECT string_agg(id || ':' || n, ',' ORDER BY id) FROM t"), "1:20")
        << k.what;
  }
  // The connection is usable after each, reads included.
  transact(pool, {}, [](Connection& c) { c.defer("INSERT INTO t VALUES (4, 4)"); });
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(
        transactFor<int>(pool, {Isolation::kRepeatableRead, true},
                         [](Connection& c) { return c.exec("SELECT count(*) FROM t").i32(0, 0); }),
        2);
}

TEST(PostgresLayer, ServersStartingTogetherMigrateOnce) {
  ScratchDatabase db;
  // Plain CREATE TABLE fails if a step ever runs twice.
  const std::vector<std::string> steps = {
      "CREATE TABLE a(id int PRIMARY KEY); INSERT INTO a VALUES (1)",
      "CREATE TABLE b(id int PRIMARY KEY); INSERT INTO b SELECT id + 1 FROM a"};
  std::vector<int> versions(6, -1);
  std::vector<std::thread> threads;
  for (auto& v : versions) {
    threads.emplace_back([&] {
      Pool pool(db.url(), 1);
      v = migrate(pool, steps);
    });
  }
  for (auto& t : threads) t.join();
  for (int v : versions) EXPECT_EQ(v, 2);
  EXPECT_EQ(db.scalar("SELECT version FROM schema_version"), "2");
  EXPECT_EQ(db.scalar("SELECT count(*) FROM b"), "1");
  // An older server refuses a newer database rather than misreading it.
  Pool pool(db.url(), 1);
  EXPECT_THROW(migrate(pool, {steps[0]}), std::runtime_error);
}

TEST(PostgresLayer, NoMessageShowsThePassword) {
  std::string admin = testing_server::postgresAdminUrl();
  std::string port = admin.substr(admin.find(":", 14) + 1);
  port = port.substr(0, port.find('/'));
  const std::string secret = "s3cr3t-Pw";
  const std::string url = "postgresql://cartas:" + secret + "@127.0.0.1:" + port + "/postgres";
  EXPECT_EQ(describe(url), "host=127.0.0.1 port=" + port + " dbname=postgres user=cartas");
  EXPECT_EQ(describe("host=h password=" + secret + " dbname=d").find(secret), std::string::npos);
  try {
    Connection c(url);
    ADD_FAILURE() << "a wrong password was accepted";
  } catch (const Error& e) {
    std::string what = e.what();
    EXPECT_EQ(what.find(secret), std::string::npos) << what;
    EXPECT_NE(what.find("password authentication failed"), std::string::npos) << what;
  }
}

TEST(PostgresLayer, AGroupBodyThatLosesARaceRunsAgainWithThoseAfterItAndARefusalStaysItsOwn) {
  // Bodies take the lowest free place, as new accounts do. While the first
  // body of the first group runs, another transaction takes that place, so
  // the group's snapshot is stale for it and for every body after it.
  ScratchDatabase db;
  Pool pool(db.url(), 4);
  transact(pool, {}, [](Connection& c) {
    c.command("CREATE TABLE places(id int PRIMARY KEY, taken_by text)");
    c.command("INSERT INTO places SELECT g, NULL FROM generate_series(1, 20) g");
  });
  std::atomic<int> retried{0}, groups{0}, committed{0};
  TxOptions options{Isolation::kRepeatableRead, false, 5};
  options.retrying = [&] { ++retried; };
  constexpr std::int64_t kKey = 99;
  Group group(pool, kKey, options, [&](std::size_t n, double) {
    ++groups;
    committed += static_cast<int>(n);
  });
  Connection outside(db.url()), holder(db.url());
  holder.exec("SELECT pg_advisory_lock($1)", {kKey});
  std::atomic<bool> raced{false};
  const std::vector<std::string> names = {"a", "b", "refuses", "c", "d"};
  std::map<std::string, std::string> outcome;
  std::mutex m;
  std::vector<std::thread> threads;
  for (const std::string& name : names)
    threads.emplace_back([&, name] {
      std::string got = "done";
      try {
        group.run([&](Connection& c) {
          c.exec("SELECT 1");  // the group's snapshot is taken by now
          if (!raced.exchange(true))
            outside.exec("UPDATE places SET taken_by = 'outside' WHERE id = 1");
          Result r =
              c.exec("SELECT id FROM places WHERE taken_by IS NULL ORDER BY id LIMIT 1 FOR UPDATE");
          c.defer("UPDATE places SET taken_by = $1 WHERE id = $2", {name, r.i32(0, 0)});
          if (name == "refuses") throw std::invalid_argument("refused");
        });
      } catch (const std::invalid_argument&) {
        got = "refused";
      } catch (const std::exception& e) {
        got = e.what();
      }
      std::lock_guard lock(m);
      outcome[name] = got;
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  holder.exec("SELECT pg_advisory_unlock($1)", {kKey});
  for (auto& t : threads) t.join();

  for (const std::string& name : names)
    EXPECT_EQ(outcome[name], name == "refuses" ? "refused" : "done") << name;
  // Places 2 to 5, one each, in the order they ran; the refused body's
  // update was undone with it.
  EXPECT_EQ(db.scalar("SELECT string_agg(taken_by, ',' ORDER BY taken_by) FROM "
                      "places WHERE taken_by IS NOT NULL"),
            "a,b,c,d,outside");
  EXPECT_EQ(db.scalar("SELECT max(id) FROM places WHERE taken_by IS NOT NULL"), "5");
  EXPECT_EQ(retried.load(), 1);
  EXPECT_EQ(committed.load(), 4);
  EXPECT_LE(groups.load(), 2);
}

}  // namespace
