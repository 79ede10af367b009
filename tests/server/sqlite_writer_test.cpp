// The SQLite storage commits every write on one thread. A burst of
// sign-ups, each a club and dozens of cards, must not hold the purchases
// other players make meanwhile, and writes that never pause must not grow
// the log file without end.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <latch>
#include <thread>
#include <vector>

#include "cartas/server/game_service.h"
#include "cartas/server/sqlite_storage.h"

using namespace server;

namespace {

TEST(SqliteWriter, APurchaseIsNotQueuedBehindABurstOfSignUps) {
  auto dir =
      std::filesystem::temp_directory_path() / ("cartas-writer-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    auto store = openSqliteStorage((dir / "store.db").string());
    Rules rules{5};
    GameService game(*store, rules);
    game.identity("1");

    // The writer is kept busy until the sign-ups and the purchase are queued.
    std::latch queued(1);
    std::thread busy([&] {
      store->write(
          [&](StoreWriter&) {
            queued.wait();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          },
          Storage::WriteSize::kBulk);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    constexpr int kSignUps = 60;
    std::atomic<int> signedUp{0};
    std::vector<std::thread> signUps;
    for (int i = 0; i < kSignUps; ++i)
      signUps.emplace_back([&, i] {
        game.identity(std::to_string(100 + i));
        ++signedUp;
      });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int signedUpBeforePurchase = -1;
    std::thread purchase([&] {
      EXPECT_EQ(game.buyChest("1", 10, 15, kStartingCoins - 2500).outcome, Outcome::kDone);
      signedUpBeforePurchase = signedUp.load();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    queued.count_down();
    busy.join();
    purchase.join();
    for (auto& t : signUps) t.join();

    EXPECT_LT(signedUpBeforePurchase, kSignUps / 2)
        << "the purchase waited for most of the sign-ups queued before it";
    EXPECT_EQ(signedUp.load(), kSignUps);
    for (int i = 0; i < kSignUps; ++i)
      EXPECT_TRUE(game.club(std::to_string(100 + i))) << "sign-up " << i << " is missing";
  }
  std::filesystem::remove_all(dir);
}

// The log's header counts its restarts (bytes 12-15, big-endian): a log
// written again from its start has a new count.
std::uint32_t logRestarts(const std::filesystem::path& wal) {
  std::ifstream in(wal, std::ios::binary);
  unsigned char h[16] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return 0;
  return std::uint32_t(h[12]) << 24 | std::uint32_t(h[13]) << 16 | std::uint32_t(h[14]) << 8 |
         h[15];
}

TEST(SqliteWriter, TheLogStartsOverUnderWritesThatNeverPause) {
  auto dir =
      std::filesystem::temp_directory_path() / ("cartas-writer-log-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto wal = dir / "store.db-wal";
  constexpr int kThreads = 16;
  std::atomic<int> made{0};
  std::uintmax_t largest = 0;
  {
    auto store = openSqliteStorage((dir / "store.db").string());
    Rules rules{5};
    GameService game(*store, rules);
    game.identity("0");
    // Enough writers that the queue never empties, so the log never meets
    // a checkpoint that has caught up with an idle writer.
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
      writers.emplace_back([&, t] {
        for (int i = 0; !stop && i < 4000; ++i) {
          game.identity(std::to_string(1000 + t * 4000 + i));
          ++made;
        }
      });
    std::uint32_t first = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool restartedTwice = false;
    while (!restartedTwice && made < kThreads * 4000 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::error_code ec;
      auto size = std::filesystem::file_size(wal, ec);
      if (!ec) largest = std::max(largest, size);
      std::uint32_t now = logRestarts(wal);
      if (!first) first = now;
      restartedTwice = first && now >= first + 2;
    }
    stop = true;
    for (auto& t : writers) t.join();
    EXPECT_TRUE(restartedTwice) << "the log never started over; it reached " << largest
                                << " bytes after " << made << " sign-ups";
  }
  // Restarted, the log is written over its own blocks: it stays near the
  // size at which it restarts (32 MB) instead of holding every page written.
  EXPECT_LT(largest, std::uintmax_t{96} << 20);
  {
    // Nothing written meanwhile was lost.
    auto store = openSqliteStorage((dir / "store.db").string());
    Rules rules{5};
    GameService game(*store, rules);
    int found = 0;
    for (int t = 0; t < kThreads; ++t)
      for (int i = 0; i < 4000; ++i)
        if (game.club(std::to_string(1000 + t * 4000 + i))) ++found;
    EXPECT_EQ(found, made.load());
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
