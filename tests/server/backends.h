#pragma once

// The storage backends every backend-neutral suite runs against. A new
// backend adds its factory to backends() in backends.cpp.

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cartas/server/storage.h"

namespace testing_server {

struct Backend {
  std::string name;
  // Opens the backend's store kept in (or named after) `dir`; opening the
  // same `dir` again reopens the same data.
  std::function<std::unique_ptr<server::Storage>(const std::filesystem::path& dir)> open;
};
inline void PrintTo(const Backend& b, std::ostream* os) { *os << b.name; }

const std::vector<Backend>& backends();

// A fixture with a fresh store of the backend under test, and a way to
// reopen it as a restarted server would.
class BackendTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override;
  void TearDown() override;
  void reopen();
  server::Storage& store() { return *store_; }

  std::filesystem::path dir_;
  std::unique_ptr<server::Storage> store_;
};

inline std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param.name;
}

}  // namespace testing_server
