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
  if (PQstatus(c.get()) != CONNECTION_OK)
    throw std::runtime_error(std::string("test database: ") + PQerrorMessage(c.get()));
  return c;
}

void run(PGconn* c, const std::string& sql) {
  PGresult* r = PQexec(c, sql.c_str());
  bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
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
  static std::atomic<int> counter{0};
  std::string name = "t_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  std::string admin = postgresAdminUrl();
  Conn c = connect(admin);
  run(c.get(), "DROP DATABASE IF EXISTS " + name);
  run(c.get(), "CREATE DATABASE " + name);
  auto slash = admin.find("/postgres?");
  if (slash == std::string::npos) throw std::runtime_error("unexpected cluster address");
  return {name, admin.substr(0, slash) + "/" + name + admin.substr(slash + 9)};
}

}  // namespace

std::string createScratchDatabase() { return freshDatabase().second; }

ScratchDatabase::ScratchDatabase() { std::tie(name_, url_) = freshDatabase(); }

ScratchDatabase::~ScratchDatabase() {
  try {
    Conn c = connect(postgresAdminUrl());
    run(c.get(), "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  } catch (...) {
    // The cluster goes away at the end of the run anyway.
  }
}

std::string ScratchDatabase::scalar(const std::string& sql) const {
  Conn c = connect(url_);
  PGresult* r = PQexec(c.get(), sql.c_str());
  std::string out;
  if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK) {
    std::string msg = PQresultErrorMessage(r);
    PQclear(r);
    throw std::runtime_error("bad test query: " + msg);
  }
  if (PQntuples(r) > 0 && !PQgetisnull(r, 0, 0)) out = PQgetvalue(r, 0, 0);
  PQclear(r);
  return out;
}

}  // namespace testing_server
