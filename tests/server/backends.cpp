/*
 * Supplies the storage backends and the fixture that gives each test a store in its own directory.
 * A backend's factory gets only that directory, so calling it again with the same one finds the
 * earlier data.
 */
#include "backends.h"

#include <unistd.h>

#include <fstream>

#include "cartas/server/postgres_storage.h"
#include "cartas/server/sqlite_storage.h"
#include "pg_cluster.h"

namespace testing_server {

const std::vector<Backend>& backends() {
  static const std::vector<Backend> all = {
      {"sqlite",
       [](const std::filesystem::path& dir) {
         return server::openSqliteStorage((dir / "store.db").string());
       }},
      // A database of its own on the run's cluster per test; its address is
      // kept in `dir`, so that reopening finds the same data.
      {"postgres",
       [](const std::filesystem::path& dir) {
         std::string url;
         // The read fails when the file is absent, as on a first open; only then is a database
         // created and its address saved.
         if (std::ifstream f(dir / "postgres-url"); !std::getline(f, url)) {
           url = createScratchDatabase();
           std::ofstream(dir / "postgres-url") << url << "\n";
         }
         return server::openPostgresStorage(url, 8);
       }},
  };
  return all;
}

void BackendTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Parameterised names contain slashes, which would otherwise split the directory name into
  // several levels.
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
  dir_ = std::filesystem::temp_directory_path() /
         ("cartas-backend-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  store_ = GetParam().open(dir_);
}

void BackendTest::TearDown() {
  store_.reset();
  std::filesystem::remove_all(dir_);
}

void BackendTest::reopen() {
  // Closes the old store before the second one opens.
  store_.reset();
  store_ = GetParam().open(dir_);
}

}  // namespace testing_server
