// The server's game rules as plain code: the league table, the eleven a club
// fields, and the decisions that tell a copy from a new request.

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "cartas/server/resend.h"
#include "cartas/server/rules.h"

using namespace server;

namespace {

// Runs the server's rule functions on records built by hand or derived from a club id, with no
// storage or service behind them. Small builders make clubs, cards and applied writes; the tests
// pass them to the rules and compare the results with values worked out beforehand. Where a whole
// list matters, it is first reduced to names or text, so that order and content are checked in one
// comparison. The copy tests run as tables of cases: the writes already kept, the state now, and
// whether the request must count as a copy. No state is shared between tests.
ClubRecord club(std::int64_t id, std::string name) {
  ClubRecord c;
  c.id = id;
  c.name = std::move(name);
  return c;
}

// Counts a result into both clubs' standings, as recording it does.
void play(ClubRecord& home, ClubRecord& away, int hg, int ag) {
  countResult(home.standing, hg, ag);
  // The away club sees the score from its own side: 2:0 counts as 2, 0 for the home club and as 0,
  // 2 here. The same order in both calls would give both clubs the win.
  countResult(away.standing, ag, hg);
}

TEST(LeagueTable, RanksByPointsThenGoalDifferenceThenGoalsThenName) {
  std::vector<ClubRecord> clubs = {club(1, "Delta"), club(2, "Alfa"), club(3, "Beta"),
                                   club(4, "Gamma"), club(5, "Épsilon")};
  play(clubs[0], clubs[1], 2, 0);  // Delta beats Alfa
  play(clubs[2], clubs[3], 3, 1);  // Beta beats Gamma: 3 points, +2, 3 scored
  play(clubs[1], clubs[4], 1, 1);  // a draw
  play(clubs[3], clubs[0], 1, 1);  // a draw
  auto rows = leagueTable(clubs);
  std::vector<std::string> order;
  for (const auto& r : rows) order.push_back(r.name);
  // Delta 4 pts (+2); Beta 3 (+2, 3 goals); Alfa, Gamma, Épsilon 1 pt each:
  // Épsilon 0 difference, Alfa -2 with 1 goal, Gamma -2 with 2 goals.
  EXPECT_EQ(order, (std::vector<std::string>{"Delta", "Beta", "Épsilon", "Gamma", "Alfa"}));
  // Delta won 2:0 at home and drew 1:1 away, which makes goals 3:1 and 3 + 1 = 4 points.
  EXPECT_EQ(rows[0].played, 2);
  EXPECT_EQ(rows[0].won, 1);
  EXPECT_EQ(rows[0].drawn, 1);
  EXPECT_EQ(rows[0].goalsFor, 3);
  EXPECT_EQ(rows[0].goalsAgainst, 1);
  EXPECT_EQ(rows[0].points, 4);
  // Row 3 is Gamma, whose one defeat is the 1:3 against Beta.
  EXPECT_EQ(rows[3].lost, 1);
  // All equal: by name.
  auto fresh = leagueTable({club(1, "b"), club(2, "a")});
  EXPECT_EQ(fresh[0].name, "a");
}

TEST(FieldedEleven, LineupCardsByPositionThenTheBestOthersWhenShort) {
  auto card = [](std::int64_t id, bool lineup, int pos, int level) {
    CardRecord c;
    c.id = id;
    c.lineup = lineup;
    c.face.pos = pos;
    c.face.level = level;
    c.face.name = std::to_string(id);
    return c;
  };
  std::vector<CardRecord> squad = {card(1, true, 4, 5), card(2, true, 1, 5),  card(3, false, 2, 9),
                                   card(4, true, 2, 5), card(5, false, 3, 7), card(6, false, 3, 9)};
  auto eleven = fieldedEleven(squad);
  std::vector<std::string> names;
  for (const auto& c : eleven) names.push_back(c.name);
  // Lineup cards 2, 4 and 1 come first, by positions 1, 2 and 4. The others follow by level: 3 and
  // 6 with 9, then 5 with 7. Six cards give six names, so a short squad is not padded.
  EXPECT_EQ(names, (std::vector<std::string>{"2", "4", "1", "3", "6", "5"}));
  // Thirteen more marked cards make sixteen in the lineup, so here the result has to be cut to
  // eleven.
  for (int i = 7; i < 20; ++i) squad.push_back(card(i, true, 3, 1));
  EXPECT_EQ(fieldedEleven(squad).size(), 11u);
}

// One line per card: lineup mark, position, level, form, weather, name.
std::string squadText(const std::vector<CardRecord>& squad) {
  // Ids, club and price are left out, so equal texts mean equal marks and faces, not equal
  // records.
  std::string out;
  for (const auto& c : squad)
    out += (c.lineup ? "*" : " ") + std::to_string(c.face.pos) + " " +
           std::to_string(c.face.level) + " " + std::to_string(c.face.form) + " " +
           std::to_string(c.face.weather) + " " + c.face.name + "\n";
  return out;
}

// A computer club's squad is made from its id and must never change for an
// id: leagues in play field it. If this fails, the rule or its name tables
// changed, and every running league's rivals with them.
TEST(ComputerSquad, IsFixedForAClubIdForever) {
  // Line order counts as well, since the text follows squad order. Eleven of the seventeen lines
  // carry the star: 1, 4, 4 and 2 cards for positions 1 to 4.
  EXPECT_EQ(squadText(Rules::computerSquad(1234567)),
            "*1 10 78 1 Manzote\n"
            " 1 9 80 1 Manzano\n"
            "*2 10 66 2 Rufo\n"
            "*2 4 100 2 Carrino\n"
            "*2 3 87 2 Rufo\n"
            "*2 10 77 2 Rosero\n"
            " 2 4 90 1 Moncho\n"
            "*3 5 93 0 Santi\n"
            "*3 10 61 1 Argero\n"
            "*3 5 96 1 Torrero\n"
            "*3 7 83 2 Iñaki\n"
            " 3 10 84 1 Bustaga\n"
            "*4 8 87 1 Teo\n"
            "*4 10 64 0 Fernado\n"
            " 4 5 94 2 Quique\n"
            " 4 3 85 0 Íker\n"
            " 4 6 60 1 Argazo\n");
}

TEST(ComputerSquad, IsAPlayableSquadOfTheComputerClubsLevels) {
  std::set<std::string> squads;
  // The ids include neighbours, one that does not fit in 32 bits and a negative one, as the rule
  // must give a full squad for each of them.
  for (std::int64_t id : {std::int64_t{1}, std::int64_t{2}, std::int64_t{3}, std::int64_t{1000},
                          std::int64_t{1} << 40, std::int64_t{-1}}) {
    auto squad = Rules::computerSquad(id);
    ASSERT_EQ(squad.size(), 17u);
    std::vector<int> lineup;
    std::array<int, 5> perLine{};
    for (std::size_t i = 0; i < squad.size(); ++i) {
      const auto& c = squad[i];
      // Card ids are only numbers within the squad, 1 to 17, and repeat from one computer club to
      // the next.
      EXPECT_EQ(c.id, static_cast<std::int64_t>(i) + 1);
      EXPECT_EQ(c.club, id);
      EXPECT_GE(c.face.level, 3);
      EXPECT_LE(c.face.level, 10);
      EXPECT_GE(c.face.form, 60);
      EXPECT_LE(c.face.form, 100);
      EXPECT_GE(c.face.weather, 0);
      EXPECT_LE(c.face.weather, 3);
      EXPECT_EQ(c.face.price, Rules::priceForLevel(c.face.level));
      EXPECT_FALSE(c.face.name.empty());
      // The position is used directly as an index, so slot 0 has to stay empty: positions run from
      // 1 to 4, and 2 + 5 + 5 + 5 gives the 17 cards.
      ++perLine[c.face.pos];
      if (c.lineup) lineup.push_back(c.face.pos);
    }
    EXPECT_EQ(perLine, (std::array<int, 5>{0, 2, 5, 5, 5}));
    EXPECT_TRUE(Rules::validLineup(lineup)) << id;
    EXPECT_EQ(fieldedEleven(squad).size(), 11u);
    // The text holds no club id, so two ids that produced the same cards would collapse into one
    // entry and the count below would fall short of six.
    squads.insert(squadText(squad));
  }
  EXPECT_EQ(squads.size(), 6u) << "neighbouring ids must not share a squad";
}

// Builds the record of a write already applied. Before and after are the club's coins around that
// write, kept as text; a write that moves no coins has the same number in both.
WriteRecord applied(std::string_view kind, std::string request, std::int64_t before,
                    std::int64_t after) {
  return WriteRecord{
      0,  1, std::string(kind), std::move(request), std::to_string(before), std::to_string(after),
      "", 0};
}

TEST(ChestCopies, TellACopyFromABuyingAgain) {
  using resend::chestCopied;
  const auto chest = applied(resend::kChest, "10:15:7500", 10000, 7500);
  const auto other = applied(resend::kSquad, "x", 7500, 7500);
  struct Case {
    const char* what;
    std::vector<WriteRecord> kept;
    std::int64_t coinsNow;
    bool copy;
  } cases[] = {
      {"nothing applied like it", {other}, 7500, false},
      {"straight after it", {chest}, 7500, true},
      {"after other writes that left the coins", {chest, other}, 7500, true},
      {"coins back to where the same purchase starts", {chest, other}, 10000, false},
      {"coins above that: a refund is no purchase", {chest, other}, 12000, true},
      {"after a later purchase",
       {chest, applied(resend::kChest, "10:15:5000", 7500, 5000)},
       5000,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the presence of a result is checked. The purchase took the coins from 10000 to 7500, so
    // the same request is new only when the coins are at 10000 again; 7500, 5000 and 12000 all
    // read as a copy.
    EXPECT_EQ(chestCopied(c.kept, "10:15:7500", 7500, c.coinsNow).has_value(), c.copy);
  }
  // A chest at no price: only "nothing since" can tell, and it says copy.
  EXPECT_TRUE(chestCopied({applied(resend::kChest, "7:7:500", 500, 500)}, "7:7:500", 500, 500));
}

TEST(SquadCopies, ACopyIsWhatNoLongerReadsAsASaleFromNow) {
  using resend::squadIsCopy;
  const auto save = applied(resend::kSquad, "S", 11000, 10000);
  const auto chest = applied(resend::kChest, "10:15:7500", 10000, 7500);
  struct Case {
    const char* what;
    std::vector<WriteRecord> kept;
    resend::SquadNow now;
    bool copy;
  } cases[] = {
      {"never applied", {chest}, {7500, true, 0}, false},
      {"straight after it", {save}, {10000, true, 0}, true},
      {"after a chest: it would drop the new card for less than it cost",
       {save, chest},
       {7500, true, 1200},
       true},
      {"after a match paid the chest back but for the card's price: a real sale",
       {save, chest, applied(resend::kResult, "r", 7500, 8800)},
       {8800, true, 1200},
       false},
      {"after a later save that sold a card it still lists",
       {save, applied(resend::kSquad, "T", 10000, 10500)},
       {10500, false, 0},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The save asks to end at 10000 coins. With 8800 now and 1200 for the card it leaves out, the
    // sum is exactly 10000, so it is a new sale. With 7500 the sum is 8700, which no sale
    // explains, so it is a copy. Straight after the save the sum fits too, but nothing has
    // happened since.
    EXPECT_EQ(squadIsCopy(c.kept, "S", 10000, c.now), c.copy);
  }
}

TEST(ResultCopies, AnyAppliedResultWithTheSameValues) {
  const auto first = applied(resend::kResult, "2:0:350:0:1:10350:0", 10000, 10350);
  const auto second = applied(resend::kResult, "0:1:370:2:1:10370:0", 10350, 10370);
  // The matching result is not the latest one, so the search has to look further back than the
  // last write.
  EXPECT_TRUE(resend::resultIsCopy({first, second}, "2:0:350:0:1:10350:0"));
  EXPECT_FALSE(resend::resultIsCopy({first, second}, "2:0:720:0:1:10720:0"));
}

}  // namespace
