// What every storage backend must do: keep records as given, read them back
// in the stated orders, run each write as one transaction that commits
// whole or not at all, and never interleave two writes.

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "backends.h"

using namespace server;
using namespace testing_server;

namespace {

// Each test runs once for every backend that backends() returns, so a test may rely only on the
// storage interface and never on one database's habits.
class StorageContract : public BackendTest {
 protected:
  // A league with one human club and one computer club, each with three cards.
  struct Seed {
    // The ids are given out by the store, so tests must take them from here and not assume values.
    std::int64_t league = 0, human = 0, computer = 0;
  };
  // Writes everything in one transaction and returns the ids. The coins do not fit in 32 bits and
  // the names are not plain ASCII, so a narrow column or a changed encoding shows up on reading
  // back.
  Seed seed(const std::string& playerId = "42") {
    return writeIn(store(), [&](StoreWriter& w) {
      Seed s;
      s.league = w.insertLeague();
      ClubRecord h;
      h.playerId = playerId;
      h.league = s.league;
      h.name = "Unión Riberas";
      h.shirt = {26, 3, 24};
      h.level = 2;
      h.exp = 1'500'000'000;
      h.coins = 900'000'000'000;
      h.squadVersion = 4;
      s.human = w.insertClub(h);
      ClubRecord c;
      c.league = s.league;
      c.name = "CD Ñandú";
      s.computer = w.insertClub(c);
      // Card i has level 10 + i and price 1000 + i, and only card 0 is in the lineup. The third
      // card therefore reads back as level 12, form 2 and price 1002.
      for (std::int64_t club : {s.human, s.computer})
        for (int i = 0; i < 3; ++i)
          w.insertCard(club, CardFace{10 + i, 90, "Iñaki", kForward, i, 1000 + i}, i == 0);
      return s;
    });
  }
};

TEST_P(StorageContract, RecordsReadBackAsStored) {
  Seed s = seed();
  reopen();  // what was committed survives a restart
  store().read([&](StoreReader& r) {
    auto h = r.clubByPlayer("42");
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->id, s.human);
    EXPECT_EQ(h->league, s.league);
    EXPECT_EQ(h->name, "Unión Riberas");
    EXPECT_EQ(h->shirt, (Shirt{26, 3, 24}));
    EXPECT_EQ(h->level, 2);
    EXPECT_EQ(h->exp, 1'500'000'000);
    EXPECT_EQ(h->coins, 900'000'000'000);
    EXPECT_EQ(h->squadVersion, 4);
    EXPECT_FALSE(h->engaged);
    EXPECT_FALSE(r.clubByPlayer("042").has_value());  // ids are texts, not numbers
    // A club stored without a player id reads back with an empty one; that is what marks the
    // computer club here.
    EXPECT_EQ(r.clubById(s.computer)->playerId, "");
    auto league = r.clubsInLeague(s.league);
    ASSERT_EQ(league.size(), 2u);
    EXPECT_LT(league[0].id, league[1].id);
    EXPECT_EQ(r.oldestFreeComputerClub()->id, s.computer);

    auto cards = *r.cardsOfPlayer("42");
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_LT(cards[0].id, cards[1].id);
    EXPECT_EQ(cards[0].club, s.human);
    EXPECT_TRUE(cards[0].lineup);
    EXPECT_FALSE(cards[2].lineup);
    EXPECT_EQ(cards[2].face, (CardFace{12, 90, "Iñaki", kForward, 2, 1002}));
    EXPECT_EQ(r.cards(s.computer).size(), 3u);
    // An unknown player gives no result at all, which is different from a player whose list of
    // cards is empty.
    EXPECT_FALSE(r.cardsOfPlayer("43"));
  });
}

TEST_P(StorageContract, UpdatesAndDeletesAreSeenByTheNextRead) {
  Seed s = seed();
  // The list is copied out of the result, so the writes below cannot change what "before" holds.
  auto before = readIn(store(), [](StoreReader& r) { return *r.cardsOfPlayer("42"); });
  // Read twice: a backend that keeps squads in memory may keep one from its second read.
  readIn(store(), [](StoreReader& r) { return r.cardsOfPlayer("42"); });
  store().write([&](StoreWriter& w) {
    ClubRecord h = *w.clubById(s.human);
    h.coins = 7;
    h.engaged = true;
    h.bonusPaid = true;
    h.name = "Los Tigres";
    h.standing = {6, 3, 2, 1, 11, 7};
    w.updateClub(h);
    w.setLineup(before[0].id, false);
    // One card goes and one comes, so the count stays at three. In id order the next read must
    // show the first card, the old third card and then the new one.
    w.deleteCard(before[1].id);
    w.insertCard(s.human, CardFace{40, 50, "Nuevo", kGoalkeeper, 3, 4000}, false);
    w.deleteClub(s.computer);
  });
  store().read([&](StoreReader& r) {
    auto h = *r.clubByPlayer("42");
    EXPECT_EQ(h.coins, 7);
    EXPECT_TRUE(h.engaged);
    EXPECT_TRUE(h.bonusPaid);
    EXPECT_EQ(h.name, "Los Tigres");
    EXPECT_EQ(h.standing, (Standing{6, 3, 2, 1, 11, 7}));
    auto cards = *r.cardsOfPlayer("42");  // read earlier: no stale copy may answer
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_FALSE(cards[0].lineup);
    EXPECT_EQ(cards[1].id, before[2].id);
    EXPECT_EQ(cards[2].face.name, "Nuevo");
    EXPECT_FALSE(r.clubById(s.computer).has_value());
    // Deleting a club takes its cards along; the test never deletes them one by one.
    EXPECT_TRUE(r.cards(s.computer).empty());
    EXPECT_FALSE(r.oldestFreeComputerClub().has_value());
  });
}

// The write changes a club, adds a card and adds a write record before it throws. All three must
// be undone, and the exception must reach the caller.
TEST_P(StorageContract, AFailedWriteLeavesNothingBehind) {
  Seed s = seed();
  // The coins and the number of cards stand for the two tables that the failed write touches; its
  // write record is checked separately.
  auto snapshot = [&] {
    return readIn(store(), [&](StoreReader& r) {
      return std::make_pair(r.clubById(s.human)->coins, r.cards(s.human).size());
    });
  };
  auto before = snapshot();
  EXPECT_THROW(store().write([&](StoreWriter& w) {
    ClubRecord h = *w.clubById(s.human);
    h.coins = 1;
    w.updateClub(h);
    w.insertCard(s.human, CardFace{}, false);
    w.recordWrite({0, s.human, "chest", "a", "b", "c", "d", 1});
    throw std::runtime_error("refused halfway");
  }),
               std::runtime_error);
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(readIn(store(), [&](StoreReader& r) { return r.writes(s.human); }).empty());
  // The store still works after a failure.
  store().write([&](StoreWriter& w) { w.insertCard(s.human, CardFace{}, false); });
  EXPECT_EQ(snapshot().second, before.second + 1);
}

// Eight threads make forty writes each, so the coins must end at exactly 320 if no write was lost.
TEST_P(StorageContract, ConcurrentWritesNeverInterleave) {
  Seed s = seed();
  constexpr int kThreads = 8, kEach = 40;
  std::vector<std::thread> threads;
  std::atomic<int> reads{0};
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        // Read, then write what was read plus one: a lost update shows as a
        // total below the number of writes.
        store().write([&](StoreWriter& w) {
          ClubRecord h = *w.clubById(s.human);
          // The seeded 900'000'000'000 is a multiple of 1'000'000, so the first write stores 0 + 1
          // and the coins count writes from there. 320 stays far below the modulus, so the count
          // never wraps.
          h.coins = (h.coins % 1'000'000) + 1;
          w.updateClub(h);
        });
        store().read([&](StoreReader& r) {
          // Each read comes after a write by the same thread, so it must see at least one coin; a
          // read that missed committed data would leave the total short.
          if (r.clubById(s.human)->coins > 0) ++reads;
        });
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(readIn(store(), [&](StoreReader& r) { return r.clubById(s.human)->coins; }),
            kThreads * kEach);
  EXPECT_EQ(reads.load(), kThreads * kEach);
}

TEST_P(StorageContract, MatchesKeepTheirCardsAndListInTheirOrders) {
  Seed s = seed();
  std::vector<CardFace> cards;
  for (int i = 0; i < 22; ++i)
    cards.push_back(CardFace{i + 1, 100 - i, "C" + std::to_string(i), 1 + i % 4, i % 4, 0});
  // Opens a match and finishes it inside one transaction. The checks in between show that a writer
  // sees its own uncommitted changes: the match is open with its cards, and no longer open once
  // its status is stored as played.
  auto play = [&](std::int64_t finishedAt, bool home) {
    return writeIn(store(), [&](StoreWriter& w) {
      MatchRecord m;
      m.league = s.league;
      m.playerClub = s.human;
      m.opponentClub = s.computer;
      // The player's club stays the human one in both cases; only the side it plays on changes,
      // and the lists below are split by that side.
      m.homeClub = home ? s.human : s.computer;
      m.awayClub = home ? s.computer : s.human;
      m.squadVersion = 4;
      m.createdAt = finishedAt - 10;
      m.id = w.insertMatch(m, cards);
      EXPECT_EQ(w.openMatch(s.human)->id, m.id);
      EXPECT_EQ(*w.matchCards(m.id), cards);
      m.status = MatchStatus::kPlayed;
      m.homeGoals = 3;
      m.awayGoals = 1;
      m.finishedAt = finishedAt;
      w.updateMatch(m);
      EXPECT_FALSE(w.openMatch(s.human).has_value());
      return m.id;
    });
  };
  // The home matches finish at 1000 and 3000 and the away match at 2000, so the home list must
  // show b before a and leave c out.
  std::int64_t a = play(1000, true), b = play(3000, true), c = play(2000, false);
  store().read([&](StoreReader& r) {
    // A played match keeps its result, not its cards.
    EXPECT_FALSE(r.matchCards(a).has_value());
    // An id that was never given out answers just like a match whose cards are gone.
    EXPECT_FALSE(r.matchCards(c + 100).has_value());
    auto home = r.playedMatchesOf(s.human, true, 50);
    ASSERT_EQ(home.size(), 2u);
    EXPECT_EQ(home[0].id, b);  // newest first
    EXPECT_EQ(home[1].id, a);
    EXPECT_EQ(home[1].homeGoals, 3);
    EXPECT_EQ(home[1].finishedAt, 1000);
    // The last argument caps the length of the list: with two home matches and a cap of one, one
    // comes back.
    EXPECT_EQ(r.playedMatchesOf(s.human, true, 1).size(), 1u);
    auto away = r.playedMatchesOf(s.human, false, 50);
    ASSERT_EQ(away.size(), 1u);
    EXPECT_EQ(away[0].id, c);
    // The league's list takes in both sides, so it counts a, b and c.
    EXPECT_EQ(r.playedMatchesInLeague(s.league).size(), 3u);
  });
  // An abandoned match is neither open nor played.
  store().write([&](StoreWriter& w) {
    MatchRecord m;
    m.league = s.league;
    m.playerClub = m.homeClub = s.human;
    m.opponentClub = m.awayClub = s.computer;
    m.id = w.insertMatch(m, cards);
    m.status = MatchStatus::kAbandoned;
    w.updateMatch(m);
    // Abandoning a match drops its cards just as playing it does.
    EXPECT_FALSE(w.matchCards(m.id).has_value());
  });
  store().read([&](StoreReader& r) {
    EXPECT_FALSE(r.openMatch(s.human).has_value());
    EXPECT_EQ(r.playedMatchesInLeague(s.league).size(), 3u);
  });
}

TEST_P(StorageContract, WriteRecordsAndSocialLinksAreKeptUntilForgotten) {
  Seed s = seed();
  store().write([&](StoreWriter& w) {
    // The zero in the id field is a placeholder: the records read back with ids that rise in the
    // order of writing.
    w.recordWrite({0, s.human, "squad", "1:1,;5", "10", "5", "", 1000});
    w.recordWrite({0, s.human, "chest", "10:15:2500", "5000", "2500", "12|90|Tino|2|0|1200", 2000});
    w.recordWrite({0, s.computer, "result", "x", "0", "0", "", 500});
    w.noteSocialLink("900", "42", 1);
    w.noteSocialLink("900", "42", 2);  // noting again is harmless
  });
  reopen();
  auto kept = readIn(store(), [&](StoreReader& r) { return r.writes(s.human); });
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_LT(kept[0].id, kept[1].id);
  EXPECT_EQ(kept[1].kind, "chest");
  EXPECT_EQ(kept[1].request, "10:15:2500");
  EXPECT_EQ(kept[1].before, "5000");
  EXPECT_EQ(kept[1].after, "2500");
  EXPECT_EQ(kept[1].reply, "12|90|Tino|2|0|1200");
  EXPECT_EQ(kept[1].appliedAt, 2000);
  // The limit itself is kept. Of the human club's records the one applied at 1000 goes and the one
  // at exactly 2000 stays, while the computer club's record from 500 stays because it belongs to
  // another club.
  store().write([&](StoreWriter& w) { w.forgetWrites(s.human, 2000); });
  store().read([&](StoreReader& r) {
    auto left = r.writes(s.human);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].kind, "chest");
    EXPECT_EQ(r.writes(s.computer).size(), 1u);
    EXPECT_TRUE(r.socialLinkNoted("900"));
    // A link is looked up by the first id it was noted with; the second, "42", does not count as
    // noted.
    EXPECT_FALSE(r.socialLinkNoted("42"));
  });
}

INSTANTIATE_TEST_SUITE_P(Backends, StorageContract, ::testing::ValuesIn(backends()), backendName);

}  // namespace
