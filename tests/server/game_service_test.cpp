// The game service over every storage backend: accounts, leagues, squads,
// matches, the bonus. How copies are told from new requests is in
// resend_rules_test.cpp.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <thread>
#include <tuple>

#include "backends.h"
#include "cartas/server/game_service.h"

using namespace server;
using namespace testing_server;

namespace {

// Each test runs once per storage backend. The service is built on first use and reads its time
// from now_, which no test here changes, so results do not hang on the real clock.
class GameServiceTest : public BackendTest {
 protected:
  // The squad is dereferenced unchecked, so the player must already have an account.
  std::vector<int> lineupPositions(const std::string& id) {
    std::vector<int> out;
    auto squad = game().squad(id);
    for (const auto& c : *squad)
      if (c.lineup) out.push_back(c.face.pos);
    return out;
  }
  GameService& game() {
    // The first call must come before any threads start, because this creation is not guarded.
    // After game_.reset() the next call builds a new service on whatever store() then returns.
    if (!game_) game_ = std::make_unique<GameService>(store(), rules_, [this] { return now_; });
    return *game_;
  }
  Rules rules_{7};
  std::int64_t now_ = 1'800'000'000'000;
  // Declared after rules_ and now_, so it is destroyed before the members it was built with.
  std::unique_ptr<GameService> game_;
};

TEST_P(GameServiceTest, IdentityCreatesOneAccountWithAPlayableSquad) {
  // Looking up a club must not create it; only identity() does.
  EXPECT_FALSE(game().club("42").has_value());
  ClubView first = game().identity("42");
  EXPECT_EQ(first.level, 1);
  EXPECT_EQ(first.coins, kStartingCoins);
  EXPECT_TRUE(Rules::validLineup(lineupPositions("42")));
  ClubView again = game().identity("42");
  EXPECT_EQ(again.name, first.name);
  EXPECT_EQ(game().squad("42")->size(), 17u);
  // The table is full with a single human in it, as computer clubs take the other places.
  EXPECT_EQ(game().table("42")->size(), static_cast<std::size_t>(kLeagueSize));
}

TEST_P(GameServiceTest, LeaguesFillUpBeforeANewOneOpens) {
  // One player more than a league holds: with ten places the ids run from 1001 to 1011.
  for (int i = 1; i <= kLeagueSize + 1; ++i) game().identity(std::to_string(1000 + i));
  // Ten humans fill the first league; the eleventh opens a second one.
  auto nameSet = [&](const std::string& id) {
    // A set drops duplicates, so a name used twice would leave it smaller than the number of rows.
    std::set<std::string> names;
    auto rows = game().table(id);
    for (const auto& r : *rows) names.insert(r.name);
    EXPECT_EQ(rows->size(), static_cast<std::size_t>(kLeagueSize));
    EXPECT_EQ(names.size(), rows->size());  // no two clubs of a league share a name
    return names;
  };
  auto first = nameSet("1001");
  auto last = nameSet(std::to_string(1000 + kLeagueSize + 1));
  for (int i = 1; i <= kLeagueSize; ++i)
    EXPECT_TRUE(first.count(game().club(std::to_string(1000 + i))->name));
  // Checked in both directions: the first league's club is missing from the last player's table,
  // and the last player's own club is in it.
  EXPECT_FALSE(last.count(game().club("1001")->name));
  EXPECT_TRUE(last.count(game().club(std::to_string(1000 + kLeagueSize + 1))->name));
}

TEST_P(GameServiceTest, ASocialLinkPaysItsBonusOnceToTheSocialAccount) {
  game().identity("1");
  game().noteSocialLink("1", "900");
  // The repeated link must not add a second bonus.
  game().noteSocialLink("1", "900");
  EXPECT_EQ(game().identity("1").coins, kStartingCoins);  // the old id gets nothing
  // The first call creates the social account and pays it; the second must return the same sum,
  // not another bonus on top.
  EXPECT_EQ(game().identity("900").coins, kStartingCoins + kSocialBonus);
  EXPECT_EQ(game().identity("900").coins, kStartingCoins + kSocialBonus);
}

TEST_P(GameServiceTest, SquadSaveTouchesOnlyTheOwnersCards) {
  game().identity("1");
  game().identity("2");
  auto mine = *game().squad("1");
  auto theirs = *game().squad("2");
  // The request names the player's own cards unchanged and another player's cards with the lineup
  // flag flipped, so any effect on the second squad would show.
  std::vector<SquadEntry> entries;
  for (const auto& c : mine) entries.push_back({c.id, c.lineup});
  for (const auto& c : theirs) entries.push_back({c.id, !c.lineup});
  // The player's own entries come first, so this drops one of their reserves. An own card missing
  // from a save counts as sold.
  entries.erase(
      std::find_if(entries.begin(), entries.end(), [](const SquadEntry& e) { return !e.lineup; }));
  // The expected income is worked out from the cards left out, independently of the coins the
  // request states.
  std::int64_t sold = 0;
  for (const auto& c : mine)
    if (std::none_of(entries.begin(), entries.end(),
                     [&](const SquadEntry& e) { return e.cardId == c.id; }))
      sold += c.face.price;
  EXPECT_EQ(game().saveSquad("1", entries, 1), Outcome::kDone);  // the coins stated are not taken
  EXPECT_EQ(game().squad("1")->size(), mine.size() - 1);
  auto after = *game().squad("2");
  ASSERT_EQ(after.size(), theirs.size());
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].lineup, theirs[i].lineup);
  // A save that would break the lineup is refused whole.
  EXPECT_EQ(game().saveSquad("1", {}, 99), Outcome::kRejected);
  EXPECT_EQ(game().squad("1")->size(), mine.size() - 1);
  // Neither the 1 stated in the accepted save nor the 99 in the refused one ends up as the
  // balance.
  EXPECT_EQ(game().club("1")->coins, kStartingCoins + sold);
}

TEST_P(GameServiceTest, AMatchFieldsBothLineupsAndClosesOnceUnderConcurrentCopies) {
  game().identity("5");
  MatchOutcome m = game().createMatch("5");
  ASSERT_EQ(m.outcome, Outcome::kDone);
  // While a match is open, asking again returns the same one.
  EXPECT_EQ(game().createMatch("5").match.matchId, m.match.matchId);
  auto cards = game().matchCards(m.match.matchId);
  ASSERT_TRUE(cards.has_value());
  ASSERT_EQ(cards->size(), 22u);
  // Multisets ignore order but keep duplicates, as two cards may share name and level. The
  // player's eleven are the first half of the 22.
  std::multiset<std::string> lineup, fielded;
  auto squad = game().squad("5");
  for (const auto& c : *squad)
    if (c.lineup) lineup.insert(c.face.name + "/" + std::to_string(c.face.level));
  for (int i = 0; i < 11; ++i)
    fielded.insert((*cards)[i].name + "/" + std::to_string((*cards)[i].level));
  EXPECT_EQ(fielded, lineup);

  // A 3-1 win with 400 earned: 10000 starting coins make the stated 10400.
  MatchResult r{3, 1, 400, 0, 1, 10400, 0};
  // One slot per thread, sized beforehand, so the references stay valid and no two threads write
  // the same element. The service already exists by now, so the threads do not race to create it.
  std::vector<Outcome> outcomes(6);
  std::vector<std::thread> threads;
  for (auto& o : outcomes) threads.emplace_back([&] { o = game().finishMatch("5", r); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), Outcome::kDone), 1);
  EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), Outcome::kRepeated), 5);
  int played = 0, points = 0;
  auto table = game().table("5");
  for (const auto& row : *table) played += row.played, points += row.points;
  // One match counts once for each club, which makes 2 played, and a win against a loss makes 3
  // points. Applied twice, the sums would be 4 and 6.
  EXPECT_EQ(played, 2);
  EXPECT_EQ(points, 3);
  EXPECT_EQ(game().club("5")->coins, 10400);
  // The player may have been drawn at home or away, so exactly one of the two lists holds the
  // match, and the checks below look at the matching side.
  auto home = *game().results("5", true), away = *game().results("5", false);
  ASSERT_EQ(home.size() + away.size(), 1u);
  const ResultRow& row = home.empty() ? away[0] : home[0];
  EXPECT_EQ(home.empty() ? row.secondName : row.firstName, game().club("5")->name);
  EXPECT_EQ(home.empty() ? row.secondGoals : row.firstGoals, 3);
}

TEST_P(GameServiceTest, AChestBeyondTheSquadLimitOrTheCoinsIsRefusedWithoutACharge) {
  game().identity("8");
  // Coins for every chest up to the limit and one more.
  const std::int64_t plenty = 2500 * (kSquadLimit + 1);
  // The balance is written straight to the store, since no service call grants coins freely.
  store().write([&](StoreWriter& w) {
    ClubRecord c = *w.clubByPlayer("8");
    c.coins = plenty;
    w.updateClub(c);
  });
  auto squad = game().squad("8")->size();
  std::int64_t coins = plenty;
  for (std::size_t i = squad; i < static_cast<std::size_t>(kSquadLimit); ++i) {
    // Each purchase states the balance left after paying, so the expected sum falls by 2500 before
    // the call.
    coins -= 2500;
    ASSERT_EQ(game().buyChest("8", 10, 15, coins).outcome, Outcome::kDone);
  }
  // The coins still cover this chest, so only the squad limit can be the reason for the refusal.
  EXPECT_EQ(game().buyChest("8", 10, 15, coins - 2500).outcome, Outcome::kRejected);
  EXPECT_EQ(game().squad("8")->size(), static_cast<std::size_t>(kSquadLimit));
  EXPECT_EQ(game().club("8")->coins, coins);

  game().identity("9");  // 10000 coins: not enough for the 15000 chest
  EXPECT_EQ(game().buyChest("9", 25, 30, 0).outcome, Outcome::kRejected);
  EXPECT_EQ(game().club("9")->coins, kStartingCoins);
  EXPECT_EQ(game().squad("9")->size(), 17u);
}

// A result stores what its score can earn, whatever it states; a copy
// changes nothing and is not counted again.
TEST_P(GameServiceTest, AResultStoresTheRewardItsScoreCanEarn) {
  // `stated` is what the client claims; the fields after it are what must be stored. For a 2-1 win
  // claiming 9000, the most that score earns is 420, so 10000 coins become 10420 and the result
  // counts as corrected. In the level-up cases experience restarts at 0, and a claimed jump to
  // level 3 is stored as level 2.
  struct Case {
    const char* what;
    std::int64_t expBefore;
    MatchResult stated;
    std::int64_t coins, exp;
    int level;
    bool corrected;
  } cases[] = {
      // A 2-1 win earns 360 to 420.
      {"honest", 0, {2, 1, 380, 0, 1, 10380, 0}, 10380, 380, 1, false},
      {"above the score", 0, {2, 1, 9000, 0, 2, 19000, 1}, 10420, 420, 1, true},
      {"beyond eight goals", 0, {40, 0, 0, 0, 1, 99000, 0}, 10960, 960, 1, true},
      {"honest level-up", 2400, {2, 1, 0, 0, 2, 10380, 1}, 10380, 0, 2, false},
      {"two levels at once", 2400, {2, 1, 0, 0, 3, 10380, 1}, 10380, 0, 2, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new player for each case, 301 to 305, so no balance or open match carries over.
    const std::string id = std::to_string(300 + ++n);
    game().identity(id);
    store().write([&](StoreWriter& w) {
      ClubRecord club = *w.clubByPlayer(id);
      club.exp = c.expBefore;
      w.updateClub(club);
    });
    ASSERT_EQ(game().createMatch(id).outcome, Outcome::kDone);
    // The counter runs on over all cases, so only the difference counts. It is taken after both
    // calls, which shows that the copy adds nothing.
    const auto before = game().corrections();
    EXPECT_EQ(game().finishMatch(id, c.stated), Outcome::kDone);
    EXPECT_EQ(game().finishMatch(id, c.stated), Outcome::kRepeated);
    const ClubView club = *game().club(id);
    EXPECT_EQ(club.coins, c.coins);
    EXPECT_EQ(club.exp, c.exp);
    EXPECT_EQ(club.level, c.level);
    EXPECT_EQ(game().corrections() - before, c.corrected ? 1u : 0u);
  }
}

TEST_P(GameServiceTest, AccountsSurviveARestart) {
  ClubView before = game().identity("9");
  // The service is dropped before the storage is reopened, so that the next game() binds to the
  // new store.
  game_.reset();
  reopen();
  EXPECT_EQ(game().club("9")->name, before.name);
  EXPECT_EQ(game().identity("9").coins, before.coins);
}

// Cards as a match keeps them: without their price.
std::vector<CardFace> asFielded(std::vector<CardFace> cards) {
  for (auto& c : cards) c.price = 0;
  return cards;
}

// The rival's eleven of the player's open match, with the rival's id.
std::pair<std::int64_t, std::vector<CardFace>> rivalEleven(Storage& store, GameService& game,
                                                           const std::string& pid) {
  // Needs an open match: call it between createMatch and finishMatch, as the result is
  // dereferenced unchecked.
  auto opened = readIn(store, [&](StoreReader& r) { return r.openMatch(r.clubByPlayer(pid)->id); });
  auto cards = game.matchCards(opened->id);
  // Positions 0 to 10 are the player's own cards and 11 to 21 the rival's.
  return {opened->opponentClub, asFielded({cards->begin() + 11, cards->end()})};
}

TEST_P(GameServiceTest, ComputerClubsStoreNoCardsAndAreFieldedAlikeByEveryServer) {
  // A second service with a different seed on the same store stands in for another server.
  Rules otherRules{99};
  GameService other(store(), otherRules, [this] { return now_; });
  game().identity("1");
  other.identity("2");
  readIn(store(), [](StoreReader& r) {
    auto league = r.clubsInLeague(r.clubByPlayer("1")->league);
    EXPECT_EQ(league.size(), static_cast<std::size_t>(kLeagueSize));
    for (const auto& c : league)
      if (c.playerId.empty()) {
        // An empty player id marks a computer club.
        EXPECT_TRUE(r.cards(c.id).empty()) << c.name;
      }
    return 0;
  });
  // Both services meet the league's computer clubs in turn, each drawing
  // its rivals and coin flips from its own random source, until one
  // computer club has faced both players.
  std::map<std::int64_t, std::vector<CardFace>> seenByFirst, seenBySecond;
  std::vector<CardFace> sharedFirst, sharedSecond;
  // The draws are random, so the number of rounds is capped. If no common rival turns up, the size
  // check after the loop fails.
  for (int round = 0; round < 60 && sharedFirst.empty(); ++round) {
    for (auto [service, pid, seen] :
         {std::tuple{&game(), "1", &seenByFirst}, std::tuple{&other, "2", &seenBySecond}}) {
      ASSERT_EQ(service->createMatch(pid).outcome, Outcome::kDone);
      auto [rival, eleven] = rivalEleven(store(), *service, pid);
      // The match has to be closed, or the next createMatch would return the same rival again.
      ASSERT_EQ(service->finishMatch(pid, MatchResult{round, 0, 0, 0, 1, 0, 0}), Outcome::kDone);
      bool computer =
          readIn(store(), [&](StoreReader& r) { return r.clubById(rival)->playerId.empty(); });
      // The two players can also meet each other. A human's eleven comes from stored cards, so it
      // says nothing about the rule.
      if (!computer) continue;
      // The expected squad is computed from the club's id alone, without either service's random
      // source, which is why two servers can agree.
      EXPECT_EQ(eleven, asFielded(fieldedEleven(Rules::computerSquad(rival))));
      (*seen)[rival] = eleven;
    }
    for (const auto& [id, eleven] : seenByFirst)
      if (seenBySecond.count(id)) sharedFirst = eleven, sharedSecond = seenBySecond[id];
  }
  ASSERT_EQ(sharedFirst.size(), 11u);
  EXPECT_EQ(sharedFirst, sharedSecond);
}

TEST_P(GameServiceTest, AComputerClubWithStoredCardsPlaysThem) {
  // As a file from before computer squads were made by rule: one human and
  // one computer club, both with cards of their own.
  Rules maker{5};
  std::int64_t computer = 0;
  // Borrowed from the human squad maker to get cards that differ from those the rule would give
  // this club.
  std::vector<NewCard> stored = maker.humanClub({}).squad;
  store().write([&](StoreWriter& w) {
    ClubRecord c;
    // The league holds just these two clubs, so the computer club is the only possible rival.
    c.league = w.insertLeague();
    c.name = "Real Sotoalto";
    computer = w.insertClub(c);
    w.insertCards(computer, stored);
    c.name = "CD Riberas";
    // The same record is reused: it was inserted without a player id as the computer club, and now
    // gets one to become the human's.
    c.playerId = "old";
    w.insertCards(w.insertClub(c), maker.humanClub({}).squad);
  });
  ASSERT_EQ(game().createMatch("old").outcome, Outcome::kDone);
  auto [rival, eleven] = rivalEleven(store(), game(), "old");
  ASSERT_EQ(rival, computer);
  auto kept = readIn(store(), [&](StoreReader& r) { return r.cards(computer); });
  ASSERT_EQ(kept.size(), stored.size());
  EXPECT_EQ(eleven, asFielded(fieldedEleven(kept)));
  // Guards the check above: if both squads gave the same eleven, it would pass whichever one had
  // been played.
  EXPECT_NE(eleven, asFielded(fieldedEleven(Rules::computerSquad(computer))));
}

// Without this no TEST_P above would run. It creates each of them once for every backend, with
// backendName supplying the suffix.
INSTANTIATE_TEST_SUITE_P(Backends, GameServiceTest, ::testing::ValuesIn(backends()), backendName);

}  // namespace
