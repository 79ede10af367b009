// The PostgreSQL storage reaches every row through an index: a statement
// that reads a whole table costs in proportion to the number of accounts.
//
// The test's tables hold a few dozen rows, where the planner rightly prefers
// reading a table whole; so the plans are asked for with sequential scans
// switched off (enable_seqscan), which leaves a sequential scan in a plan
// only where no index can serve the statement. Each statement is planned as
// the server runs it: prepared with its parameters unknown (the generic
// plan), on the schema the storage made.

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cartas/server/postgres_storage.h"
#include "every_endpoint.h"
#include "pg_cluster.h"

using namespace server;
using testing_server::ScratchDatabase;

namespace {

class Session {
 public:
  explicit Session(const std::string& url) : c_(PQconnectdb(url.c_str())) {
    EXPECT_EQ(PQstatus(c_), CONNECTION_OK) << PQerrorMessage(c_);
    run("SET enable_seqscan = off");
    run("SET plan_cache_mode = force_generic_plan");
  }
  ~Session() { PQfinish(c_); }

  // Every line of the statement's result, one per row.
  std::vector<std::string> run(const std::string& sql) {
    PGresult* r = PQexec(c_, sql.c_str());
    std::vector<std::string> out;
    if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK)
      ADD_FAILURE() << sql << ": " << PQresultErrorMessage(r);
    for (int i = 0; i < PQntuples(r); ++i) out.push_back(PQgetvalue(r, i, 0));
    PQclear(r);
    return out;
  }

  // The generic plan of `sql`, one line per line of EXPLAIN.
  std::vector<std::string> plan(const std::string& sql) {
    int params = 0;
    static const std::regex placeholder(R"(\$(\d+))");
    for (std::sregex_iterator i(sql.begin(), sql.end(), placeholder), end; i != end; ++i)
      params = std::max(params, std::stoi((*i)[1]));
    run("PREPARE planned AS " + sql);
    std::string args;
    for (int i = 0; i < params; ++i) args += i ? ", NULL" : "(NULL";
    if (params) args += ")";
    auto lines = run("EXPLAIN EXECUTE planned" + args);
    run("DEALLOCATE planned");
    return lines;
  }

 private:
  PGconn* c_;
};

// The plan's nodes, each as its title ("Index Scan using clubs_free on
// clubs") followed by its properties ("Index Cond: ...").
std::vector<std::vector<std::string>> nodes(const std::vector<std::string>& plan) {
  std::vector<std::vector<std::string>> out;
  for (const auto& line : plan) {
    if (out.empty() || line.find("->  ") != std::string::npos)
      out.push_back({line});
    else
      out.back().push_back(line);
  }
  return out;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += "\n  " + l;
  return s;
}

bool mentions(const std::vector<std::string>& lines, const std::string& what) {
  for (const auto& l : lines)
    if (l.find(what) != std::string::npos) return true;
  return false;
}

TEST(PostgresQueryPlans, EveryStatementOfAGameReachesItsRowsThroughAnIndex) {
  ScratchDatabase db;
  std::mutex mutex;
  std::set<std::string> statements;
  {
    auto store = openPostgresStorage(db.url(), 2, [&](const std::string& sql) {
      std::lock_guard lock(mutex);
      statements.insert(sql);
    });
    testing_server::playEveryEndpoint(*store);
  }
  ASSERT_FALSE(statements.empty());
  Session s(db.url());
  bool freeClubsIndexRead = false;
  for (const auto& sql : statements) {
    auto plan = s.plan(sql);
    for (const auto& node : nodes(plan)) {
      const std::string& title = node[0];
      // The schema's version is one row.
      if (title.find(" on schema_version") != std::string::npos) continue;
      EXPECT_EQ(title.find("Seq Scan"), std::string::npos) << sql << joined(plan);
      if (title.find("Index Scan") == std::string::npos &&
          title.find("Index Only Scan") == std::string::npos)
        continue;
      // The one index read without a condition: the first entry of the
      // partial index that holds only the free computer clubs, in the order
      // the statement wants.
      if (title.find("using clubs_free") != std::string::npos) {
        freeClubsIndexRead = true;
        continue;
      }
      // Any other index read whole would cost as much as the table.
      EXPECT_TRUE(mentions(node, "Index Cond:")) << sql << joined(plan);
    }
  }
  EXPECT_TRUE(freeClubsIndexRead) << "a sign-up must find its computer club through clubs_free";
}

TEST(PostgresQueryPlans, EveryForeignKeyIsIndexedOnTheReferringSide) {
  // Deleting a club (a new player takes a computer club's place) checks
  // every table that may refer to it; without an index on the referring
  // column that check reads the whole table.
  ScratchDatabase db;
  openPostgresStorage(db.url(), 1).reset();
  Session s(db.url());
  auto keys = s.run(
      "SELECT conrelid::regclass || ' ' || a.attname FROM pg_constraint k "
      "JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = ANY(k.conkey) "
      "WHERE k.contype = 'f' AND k.connamespace = current_schema()::regnamespace ORDER BY 1");
  ASSERT_FALSE(keys.empty());
  for (const auto& key : keys) {
    std::istringstream in(key);
    std::string table, column;
    in >> table >> column;
    auto plan = s.plan("SELECT 1 FROM " + table + " WHERE " + column + " = $1");
    // A sequential scan has no index condition either.
    for (const auto& node : nodes(plan)) {
      if (node[0].find("Scan") != std::string::npos &&
          node[0].find("Bitmap Heap") == std::string::npos) {
        EXPECT_TRUE(mentions(node, "Index Cond:")) << key << joined(plan);
      }
    }
  }
}

}  // namespace
