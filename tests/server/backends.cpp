#include "backends.h"

#include <unistd.h>

#include "cartas/server/sqlite_storage.h"

namespace testing_server {

const std::vector<Backend>& backends() {
  static const std::vector<Backend> all = {
      {"sqlite",
       [](const std::filesystem::path& dir) {
         return server::openSqliteStorage((dir / "store.db").string());
       }},
  };
  return all;
}

void BackendTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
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
  store_.reset();
  store_ = GetParam().open(dir_);
}

}  // namespace testing_server
