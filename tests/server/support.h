#pragma once

// A real server on 127.0.0.1 with a fresh database, and a small HTTPS client
// that pins the server's certificate with full verification.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cartas/server/server.h"
#include "cartas/server/sqlite_storage.h"

namespace testing_server {

inline constexpr const char* kAccess = "kAlt0";
inline constexpr const char* kGame = "/resources/prueba/kalto/";

struct Response {
  int status = 0;
  std::string body;
};

// Splits a reply into its "|"-terminated fields; whatever follows the last
// "|" is returned as `rest`.
struct Fields {
  std::vector<std::string> items;
  std::string rest;
  const std::string& operator[](std::size_t i) const { return items.at(i); }
  long long num(std::size_t i) const { return std::stoll(items.at(i)); }
  std::size_t size() const { return items.size(); }
};
Fields split(const std::string& body);

class Client {
 public:
  // `from` picks the source address (any 127.x.y.z), so a test can play
  // several clients.
  Client(std::uint16_t port, std::string certificatePem, bool plain = false, std::string from = "")
      : port_(port), cert_(std::move(certificatePem)), plain_(plain), from_(std::move(from)) {}
  Response get(const std::string& target) const;
  // GET of a game endpoint with the right access value prepended.
  Response call(const std::string& endpoint, const std::string& query) const;

 private:
  std::uint16_t port_;
  std::string cert_;
  bool plain_;
  std::string from_;
};

class TestServer {
 public:
  // `squadMemory` sizes the SQLite storage's memory of squads when `adjust`
  // gives no storage of its own.
  explicit TestServer(bool plain = false,
                      const std::function<void(server::ServerOptions&)>& adjust = {},
                      std::size_t squadMemory = server::kDefaultSquadMemory);
  ~TestServer();

  std::uint16_t port() const { return server_->port(); }
  server::Server& server() { return *server_; }
  const std::string& databasePath() const { return dbPath_; }
  const std::string& certificate() const { return cert_; }
  Client client(const std::string& from = "") const { return Client(port(), cert_, plain_, from); }

  // GET of a game endpoint with the right access value prepended.
  Response call(const std::string& endpoint, const std::string& query) const;
  // Same without adding the access value.
  Response raw(const std::string& endpoint, const std::string& query) const;

  // Every row of every table, for "nothing changed" checks.
  std::string snapshot() const;
  // Makes snapshot() and scalar() read the PostgreSQL database at `url`
  // (the one the server was given as its storage) instead of its SQLite file.
  void readPostgresAt(std::string url) { postgresUrl_ = std::move(url); }
  // One value from the database (first column of the first row), "" if none.
  std::string scalar(const std::string& sql) const;

  std::vector<std::string> logLines() const;

  // Sets an account's stored balance, experience and level, as an
  // operator's correction would: the server stops, the database is written,
  // and the server starts again.
  void setClub(const std::string& playerId, long long coins, long long exp = 0, int level = 1);
  // Stops the server and starts it again on the same database, as after a
  // crash or an upgrade; the port changes.
  void restart();
  // Moves the server's clock on.
  void advance(std::chrono::milliseconds by) { *offset_ += by.count(); }

 private:
  void startServer();
  server::ServerOptions options_;
  std::shared_ptr<std::atomic<std::int64_t>> offset_ =
      std::make_shared<std::atomic<std::int64_t>>(0);
  std::filesystem::path dir_;
  std::string dbPath_;
  std::size_t squadMemory_;
  std::string postgresUrl_;
  std::string cert_;
  bool plain_;
  mutable std::mutex logMutex_;
  std::vector<std::string> log_;
  std::unique_ptr<server::Server> server_;
};

// One server for every test of a suite, started before its first test and
// stopped after its last. `Self` is the suite (so each suite has a server of
// its own); `Base` is ::testing::Test or a ::testing::TestWithParam.
template <class Self, class Base = ::testing::Test>
class SharedServerSuite : public Base {
 protected:
  static void SetUpTestSuite() { server_ = new TestServer(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  static inline TestServer* server_ = nullptr;
};

// A fresh player id, unique within the test run.
std::string newPlayerId();

// One record of the squad reply.
struct SquadCard {
  long long id = 0;
  int lineup = 0, level = 0, form = 0;
  std::string name;
  int pos = 0;
  long long price = 0;
  int weather = 0;
};
std::vector<SquadCard> squadOf(const TestServer& s, const std::string& playerId);
// The squad upload query as the client builds it, flags as given.
std::string squadQuery(const std::string& playerId, const std::vector<SquadCard>& cards,
                       long long coins);
// The result upload of an honest client after a match with this score, from
// the account as stored: the gain is the one the reward rules can give that
// lies nearest `gain` (the least by default), and experience, level and coins
// follow from it as the analysis screen reckons them.
std::string honestResult(const TestServer& s, const std::string& playerId, int g1, int g2,
                         long long gain = 0);
// Whether the flagged cards make a lineup the client accepts.
bool validLineup(const std::vector<SquadCard>& cards);

}  // namespace testing_server
