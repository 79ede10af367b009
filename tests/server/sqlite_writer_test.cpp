// The SQLite storage commits every write on one thread. A burst of
// sign-ups, each a club and dozens of cards, must not hold the purchases
// other players make meanwhile.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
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

}  // namespace
