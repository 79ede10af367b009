/*
 * Finds the PostgreSQL cluster through the `url` file in its state directory and makes uniquely
 * named databases on it for tests. Creating and dropping go through the admin address, while
 * queries go to the address of the database itself. Each helper opens its own connection and
 * closes it before returning, so a query sees only what other sessions have committed. Failures
 * surface as std::runtime_error, except in the destructor.
 */
#include "pg_cluster.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace testing_server {
namespace {

std::string stateDir() {
  if (const char* s = std::getenv("CARTAS_TEST_POSTGRES")) return s;
  return CARTAS_TEST_POSTGRES_STATE;
}

using Conn = std::unique_ptr<PGconn, decltype(&PQfinish)>;

Conn connect(const std::string& url) {
  Conn c(PQconnectdb(url.c_str()), &PQfinish);
  // A failed PQconnectdb still returns an object to be freed; `c` does that after the message has
  // been copied into the exception.
  if (PQstatus(c.get()) != CONNECTION_OK)
    throw std::runtime_error(std::string("test database: ") + PQerrorMessage(c.get()));
  return c;
}

void run(PGconn* c, const std::string& sql) {
  PGresult* r = PQexec(c, sql.c_str());
  bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
  // Copied before PQclear, which frees the text it points to.
  std::string msg = PQresultErrorMessage(r);
  PQclear(r);
  if (!ok) throw std::runtime_error("test database: " + msg);
}

}  // namespace

std::string postgresAdminUrl() {
  std::ifstream f(stateDir() + "/url");
  std::string url;
  if (!std::getline(f, url) || url.empty())
    throw std::runtime_error("no PostgreSQL cluster for the tests at " + stateDir() +
                             ": run them through ctest, or start one with "
                             "`scripts/pg-cluster start DIR` and set CARTAS_TEST_POSTGRES=DIR");
  return url;
}

namespace {

// Creates a fresh database; returns its name and address.
std::pair<std::string, std::string> freshDatabase() {
  // The process id separates test processes running at once, the counter separates databases
  // within one, across threads too.
  static std::atomic<int> counter{0};
  std::string name = "t_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  std::string admin = postgresAdminUrl();
  Conn c = connect(admin);
  // Clears a leftover from an earlier process with the same id. Sent apart from the CREATE, since
  // statements sharing one PQexec share a transaction and neither of these may run inside one.
  run(c.get(), "DROP DATABASE IF EXISTS " + name);
  run(c.get(), "CREATE DATABASE " + name);
  auto slash = admin.find("/postgres?");
  if (slash == std::string::npos) throw std::runtime_error("unexpected cluster address");
  // Skips the 9 characters of "/postgres" but keeps the "?" and the parameters: ".../postgres?a=b"
  // becomes ".../t_812_0?a=b".
  return {name, admin.substr(0, slash) + "/" + name + admin.substr(slash + 9)};
}

}  // namespace

std::string createScratchDatabase() { return freshDatabase().second; }

ScratchDatabase::ScratchDatabase() { std::tie(name_, url_) = freshDatabase(); }

ScratchDatabase::~ScratchDatabase() {
  try {
    Conn c = connect(postgresAdminUrl());
    // FORCE ends sessions still connected, which would otherwise make the drop fail.
    run(c.get(), "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  } catch (...) {
    // The cluster goes away at the end of the run anyway.
  }
}

std::string ScratchDatabase::scalar(const std::string& sql) const {
  return postgresScalar(url_, sql);
}

std::string postgresSnapshot(const std::string& url) {
  std::string tables = postgresScalar(
      url,
      "SELECT string_agg(table_name, ' ' ORDER BY table_name) FROM information_schema.tables "
      "WHERE table_schema = 'public'");
  std::string out;
  std::size_t at = 0;
  while (at < tables.size()) {
    std::size_t end = tables.find(' ', at);
    if (end == std::string::npos) end = tables.size();
    std::string t = tables.substr(at, end - at);
    // Steps past the space; after the last name this exceeds the size and ends the loop. A table
    // without rows still gets its heading.
    at = end + 1;
    out += "[" + t + "]\n" +
           postgresScalar(
               url, "SELECT string_agg(r::text, E'\\n' ORDER BY r::text) FROM \"" + t + "\" r") +
           "\n";
  }
  return out;
}

std::string postgresScalar(const std::string& url, const std::string& sql) {
  Conn c = connect(url);
  PGresult* r = PQexec(c.get(), sql.c_str());
  std::string out;
  if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK) {
    std::string msg = PQresultErrorMessage(r);
    PQclear(r);
    throw std::runtime_error("bad test query: " + msg);
  }
  // An SQL NULL, such as string_agg over no rows, also comes back as "".
  if (PQntuples(r) > 0 && !PQgetisnull(r, 0, 0)) out = PQgetvalue(r, 0, 0);
  PQclear(r);
  return out;
}

}  // namespace testing_server
