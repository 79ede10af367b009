// What a player was told is kept survives the server dying on the spot. The
// server runs in a child process, signing players up and saving shirts on
// several threads and reporting each write only once the game has answered
// it; the child is killed in the middle of the load, and the file, opened
// again, must hold every write that was answered. And a disk that fills up
// stops the writes only while it is full.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cartas/server/game_service.h"
#include "cartas/server/sqlite_storage.h"

using namespace server;

namespace {

constexpr int kThreads = 8;

std::string saverId(int thread) { return "9000" + std::to_string(thread); }

// The child: never returns. Each line it writes is one answered write.
[[noreturn]] void playUntilKilled(const std::string& path, int report) {
  ::alarm(60);  // in case the test is gone
  auto store = openSqliteStorage(path);
  Rules rules{7};
  GameService game(*store, rules);
  for (int t = 0; t < kThreads; ++t) game.identity(saverId(t));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      char line[64];
      for (int n = 1;; ++n) {
        // Sign-ups write a club and its squad; shirt saves one row each.
        std::string id = std::to_string(t + 1) + "0" + std::to_string(n);
        int len;
        if (n % 4 == 0) {
          game.identity(id);
          len = std::snprintf(line, sizeof line, "S %s\n", id.c_str());
        } else {
          game.saveShirt(saverId(t), Shirt{n % 27, n % 25, (n / 25) % 25},
                         "Club " + std::to_string(n));
          len = std::snprintf(line, sizeof line, "H %d %d\n", t, n);
        }
        // Shorter than a pipe's atomic write: lines never interleave.
        if (::write(report, line, len) != len) ::_exit(2);
      }
    });
  for (auto& th : threads) th.join();
  ::_exit(0);
}

TEST(SqliteCrash, EveryAnsweredWriteIsThereAfterTheServerIsKilledMidLoad) {
  auto dir =
      std::filesystem::temp_directory_path() / ("cartas-crash-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string path = (dir / "game.db").string();

  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    playUntilKilled(path, fds[1]);
  }
  ::close(fds[1]);

  // Read what was answered for a while, then kill without warning.
  std::set<std::string> signedUp;
  std::map<int, int> lastShirt;
  std::string pending;
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  char buf[4096];
  while (std::chrono::steady_clock::now() < until) {
    ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    pending.append(buf, static_cast<std::size_t>(n));
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped before it was killed";
  // What was still in the pipe was answered before the kill too.
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
    pending.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);

  std::size_t at = 0;
  for (std::size_t end; (end = pending.find('\n', at)) != std::string::npos; at = end + 1) {
    std::string line = pending.substr(at, end - at);
    if (line[0] == 'S') {
      signedUp.insert(line.substr(2));
    } else {
      int t = 0, n = 0;
      ASSERT_EQ(std::sscanf(line.c_str(), "H %d %d", &t, &n), 2) << line;
      lastShirt[t] = n;
    }
  }
  ASSERT_GT(signedUp.size(), 20u) << "too little was written before the kill to show anything";
  ASSERT_EQ(lastShirt.size(), static_cast<std::size_t>(kThreads));

  {
    auto store = openSqliteStorage(path);
    Rules rules{7};
    GameService game(*store, rules);
    for (const auto& id : signedUp) {
      auto club = game.club(id);
      ASSERT_TRUE(club) << "answered sign-up " << id << " is missing";
    }
    for (const auto& [t, n] : lastShirt) {
      auto club = game.club(saverId(t));
      ASSERT_TRUE(club);
      // The save after the last answered one may have been written too,
      // its answer lost with the process.
      int kept = std::stoi(club->name.substr(5));
      EXPECT_GE(kept, n) << "thread " << t << ": an answered shirt save is missing";
      EXPECT_LE(kept, n + 2) << "thread " << t;
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// A log that cannot grow (a full disk; here the process's file size limit)
// fails the writes that need it, and the writes after space is back succeed
// without a restart.
TEST(SqliteCrash, WritesSucceedAgainOnceTheLogCanGrowAgain) {
  auto dir = std::filesystem::temp_directory_path() / ("cartas-full-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string path = (dir / "game.db").string();
  // Past the limit a write fails with EFBIG instead of the process being stopped.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit unlimited{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
  {
    auto store = openSqliteStorage(path);
    Rules rules{7};
    GameService game(*store, rules);
    game.identity("5");
    auto saveNamed = [&](int n) {
      return game.saveShirt("5", Shirt{n % 27, 1, 2}, "Club " + std::to_string(n));
    };
    ASSERT_EQ(saveNamed(1), Outcome::kDone);

    rlimit full = unlimited;
    full.rlim_cur = std::filesystem::file_size(path + "-wal");
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    bool refused = false;
    for (int n = 2; n < 50 && !refused; ++n) {
      try {
        saveNamed(n);
      } catch (const std::exception&) {
        refused = true;
      }
    }
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &unlimited), 0);
    EXPECT_TRUE(refused) << "no write needed the log to grow";

    EXPECT_EQ(saveNamed(100), Outcome::kDone);
    EXPECT_EQ(game.club("5")->name, "Club 100");
  }
  std::signal(SIGXFSZ, previous);
  {
    auto store = openSqliteStorage(path);
    Rules rules{7};
    GameService game(*store, rules);
    EXPECT_EQ(game.club("5")->name, "Club 100");
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
