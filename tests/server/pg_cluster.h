#pragma once

// The throwaway PostgreSQL cluster that ctest starts for the run
// (scripts/pg-cluster), and scratch databases on it, one per test.

#include <string>

namespace testing_server {

// Address of the cluster's superuser database. Throws, saying how to get a
// cluster, when none is running: a PostgreSQL test never skips.
std::string postgresAdminUrl();

// A new empty database on the cluster, left for the cluster's end to remove.
std::string createScratchDatabase();

// First column of the first row of `sql` on the database at `url`, "" when
// there is none (or `sql` is a command).
std::string postgresScalar(const std::string& url, const std::string& sql);
// Every row of every table of the database at `url`, in a fixed order.
std::string postgresSnapshot(const std::string& url);

// A database of its own, dropped again when this goes.
class ScratchDatabase {
 public:
  ScratchDatabase();
  ~ScratchDatabase();
  ScratchDatabase(const ScratchDatabase&) = delete;
  ScratchDatabase& operator=(const ScratchDatabase&) = delete;

  const std::string& url() const { return url_; }
  // First column of the first row of `sql`, "" when there is none (or
  // `sql` is a command).
  std::string scalar(const std::string& sql) const;

 private:
  std::string name_, url_;
};

}  // namespace testing_server
