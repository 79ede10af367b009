// Every endpoint's reply, field by field, against a real server over HTTPS.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>
#include <tuple>

#include "cartas/server/embedded.h"
#include "support.h"

using namespace testing_server;

namespace {

// The tests here share one running server and its database, so each works on freshly made players
// and compares only what belongs to them. Counts that other tests can change, such as log lines,
// are checked as minimums.
class Endpoints : public SharedServerSuite<Endpoints> {
 protected:
  const TestServer& s() { return *server_; }

  // The check is an EXPECT because gtest's ASSERT macros need a void function. A failed creation
  // is therefore reported, but the id is still returned and the test goes on.
  std::string newPlayer() {
    std::string id = newPlayerId();
    EXPECT_EQ(s().call("crearIdentidad", "idJugador=" + id).status, 200);
    return id;
  }
};

// A shirt is three neighbouring fields starting at `at`: the design (0 to 26), then two colours (0
// to 24 each). The offset differs by reply: 0 for an identity, 7 for a match, i + 4 in a results
// row.
void expectShirt(const Fields& f, std::size_t at) {
  EXPECT_GE(f.num(at), 0);
  EXPECT_LE(f.num(at), 26);
  EXPECT_GE(f.num(at + 1), 0);
  EXPECT_LE(f.num(at + 1), 24);
  EXPECT_GE(f.num(at + 2), 0);
  EXPECT_LE(f.num(at + 2), 24);
}

// Replies are split on the bar, so a name holding one would shift every field after it. Line
// breaks are ruled out as well.
void expectCleanName(const std::string& name) {
  EXPECT_FALSE(name.empty());
  EXPECT_EQ(name.find_first_of("|\r\n"), std::string::npos) << name;
}

TEST_F(Endpoints, IdentityCreatesTheAccountOnceAndAnswersSixNumbers) {
  std::string id = newPlayerId();
  Response first = s().call("crearIdentidad", "idJugador=" + id);
  ASSERT_EQ(first.status, 200);
  Fields f = split(first.body);
  ASSERT_EQ(f.size(), 6u);
  EXPECT_EQ(f.rest, "");
  expectShirt(f, 0);
  EXPECT_EQ(f.num(3), 1);      // level
  EXPECT_EQ(f.num(4), 0);      // experience
  EXPECT_EQ(f.num(5), 10000);  // starting coins
  // The second login must repeat the first reply byte for byte, so the randomly ranged shirt may
  // not be drawn again. The SQL count then shows that no second row was added behind an equal
  // reply.
  EXPECT_EQ(s().call("crearIdentidad", "idJugador=" + id).body, first.body);
  EXPECT_EQ(s().scalar("SELECT count(*) FROM clubs WHERE player_id = '" + id + "'"), "1");
}

TEST_F(Endpoints, NewSquadFormsAValidLineup) {
  std::string id = newPlayer();
  Response r = s().call("organizarMazo2", "idJugador=" + id);
  ASSERT_EQ(r.status, 200);
  Fields f = split(r.body);
  EXPECT_EQ(f.rest, "");  // the list ends empty, with no terminator
  // Each card takes eight fields, so a remainder means a cut or misaligned record.
  ASSERT_EQ(f.size() % 8, 0u);
  auto cards = squadOf(s(), id);
  EXPECT_GE(cards.size(), 16u);
  EXPECT_LE(cards.size(), 18u);
  EXPECT_TRUE(validLineup(cards));
  std::set<long long> ids;
  for (const auto& c : cards) {
    ids.insert(c.id);
    EXPECT_TRUE(c.lineup == 0 || c.lineup == 1);
    EXPECT_GE(c.level, 1);
    EXPECT_GE(c.form, 0);
    EXPECT_LE(c.form, 100);
    expectCleanName(c.name);
    EXPECT_GE(c.pos, 1);
    EXPECT_LE(c.pos, 4);
    EXPECT_GT(c.price, 0);
    EXPECT_GE(c.weather, 0);
    EXPECT_LE(c.weather, 3);
  }
  // The set drops duplicates, so equal sizes mean that no two cards share an id.
  EXPECT_EQ(ids.size(), cards.size());
}

TEST_F(Endpoints, LeagueTableIsFullFromTheStart) {
  std::string id = newPlayer();
  Response r = s().call("cartasClasificacion", "idJugador=" + id);
  ASSERT_EQ(r.status, 200);
  Fields f = split(r.body);
  EXPECT_EQ(f.rest, "");
  // Ten clubs of eight fields each give 80, even though only one player of this league is known to
  // have arrived.
  ASSERT_EQ(f.size(), 10u * 8u);
  // The table carries names and no player ids, so the player's row is found by the club name that
  // the shirt endpoint returns first.
  std::string own = split(s().call("descargarCamiseta", "idJugador=" + id).body)[0];
  bool found = false;
  for (std::size_t i = 0; i < f.size(); i += 8) {
    expectCleanName(f[i]);
    found = found || f[i] == own;
    for (std::size_t k = 1; k < 8; ++k) EXPECT_GE(f.num(i + k), 0);
  }
  EXPECT_TRUE(found);
}

TEST_F(Endpoints, MatchNamesBothClubsAndDownloadsBothLineups) {
  std::string id = newPlayer();
  Fields shirt = split(s().call("descargarCamiseta", "idJugador=" + id).body);
  Response r = s().call("crearPartido", "idJugador=" + id);
  ASSERT_EQ(r.status, 200);
  Fields m = split(r.body);
  ASSERT_EQ(m.size(), 13u);
  EXPECT_EQ(m.rest, "");
  EXPECT_EQ(m[0], shirt[0]);  // the player's club name
  EXPECT_EQ(m.num(1), 1);     // the player's level
  EXPECT_EQ(m[2], shirt[1]);
  EXPECT_EQ(m[3], shirt[2]);
  EXPECT_EQ(m[4], shirt[3]);
  expectCleanName(m[5]);
  EXPECT_NE(m[5], m[0]);
  EXPECT_GE(m.num(6), 1);
  expectShirt(m, 7);
  EXPECT_EQ(m.num(10), 0);      // experience
  EXPECT_EQ(m.num(11), 10000);  // coins
  EXPECT_GT(m.num(12), 0);      // match id

  Response d = s().call("descargarPartido2", "idPartido=" + m[12]);
  ASSERT_EQ(d.status, 200);
  Fields cards = split(d.body);
  // Two lineups of eleven cards with five fields each give 110 fields: level, form, name, position
  // and weather.
  ASSERT_EQ(cards.size(), 22u * 5u);
  EXPECT_EQ(cards.rest, "");
  using Face = std::tuple<long long, long long, std::string, long long, long long>;
  // The download has neither card ids nor a promised order, so whole faces are compared. A
  // multiset still counts two identical cards twice, where a set would hide a missing one.
  std::multiset<Face> lineup, downloaded;
  for (const auto& c : squadOf(s(), id))
    if (c.lineup) lineup.insert({c.level, c.form, c.name, c.pos, c.weather});
  std::vector<SquadCard> opponent;
  for (std::size_t i = 0; i < 22; ++i) {
    std::size_t at = i * 5;
    Face face{cards.num(at), cards.num(at + 1), cards[at + 2], cards.num(at + 3),
              cards.num(at + 4)};
    expectCleanName(cards[at + 2]);
    if (i < 11) {
      downloaded.insert(face);
    } else {
      // The record has no lineup flag, so it is set by hand; with the position, that lets the
      // opponent's eleven go through the same lineup check as a squad.
      SquadCard c;
      c.lineup = 1;
      c.pos = static_cast<int>(cards.num(at + 3));
      opponent.push_back(c);
    }
  }
  EXPECT_EQ(downloaded, lineup);  // records 1 to 11: the player's lineup
  EXPECT_TRUE(validLineup(opponent));
}

TEST_F(Endpoints, EveryChestCardLiesInItsRangeAndJoinsTheSquad) {
  struct Chest {
    int price, min, max;
  };
  const Chest chests[] = {{2500, 10, 15},  {5000, 15, 20},  {10000, 20, 25}, {15000, 25, 30},
                          {20000, 30, 35}, {30000, 35, 40}, {40000, 40, 45}};
  std::string id = newPlayer();
  // This running balance mirrors the server's. The seven chests cost 122,500 together, so it ends
  // at 877,500.
  long long coins = 1'000'000;
  // A balance the chests can be paid from.
  server_->setClub(id, coins);
  for (const Chest& c : chests) {
    SCOPED_TRACE(c.min);
    auto before = squadOf(s(), id);
    coins -= c.price;
    // Despite its name, precio carries the balance left after the purchase, not the price. The
    // first chest costs 2,500, so the request says 997500.
    Response r = s().call("cofre2", "idJugador=" + id + "&max=" + std::to_string(c.max) + "&min=" +
                                        std::to_string(c.min) + "&precio=" + std::to_string(coins));
    ASSERT_EQ(r.status, 200);
    Fields f = split(r.body);
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f.rest, "");
    EXPECT_GE(f.num(0), c.min);
    EXPECT_LE(f.num(0), c.max);
    EXPECT_GE(f.num(1), 0);
    EXPECT_LE(f.num(1), 100);
    expectCleanName(f[2]);
    EXPECT_GE(f.num(3), 1);
    EXPECT_LE(f.num(3), 4);
    EXPECT_GE(f.num(4), 0);
    EXPECT_LE(f.num(4), 3);
    auto after = squadOf(s(), id);
    ASSERT_EQ(after.size(), before.size() + 1);
    // The new card is expected at the end of the squad list and on the bench. Its fields must
    // equal the reply, so what the player was shown is what was stored.
    const SquadCard& added = after.back();
    EXPECT_EQ(added.lineup, 0);
    EXPECT_EQ(added.level, f.num(0));
    EXPECT_EQ(added.form, f.num(1));
    EXPECT_EQ(added.name, f[2]);
    EXPECT_EQ(added.pos, f.num(3));
    EXPECT_EQ(added.weather, f.num(4));
    EXPECT_EQ(split(s().call("crearIdentidad", "idJugador=" + id).body).num(5), coins);
  }
}

TEST_F(Endpoints, SquadReadsRacingChestPurchasesEndWithEveryCard) {
  std::string id = newPlayer();
  constexpr int kBuyers = 4, kChestsEach = 10;
  // Coins for every chest.
  server_->setClub(id, 200000);
  // The readers keep asking for the squad until this reaches zero, so reads overlap the purchases
  // for as long as any buyer is working.
  std::atomic<int> buyersLeft{kBuyers};
  std::vector<std::thread> threads;
  // Buyer b's chest i states 190000 - 100 * (10b + i): from 190000 for the first buyer's first
  // chest down to 186100 for the last buyer's last, with no value used twice.
  for (int b = 0; b < kBuyers; ++b) {
    threads.emplace_back([&, b] {
      for (int i = 0; i < kChestsEach; ++i) {
        // Each request states another balance, so none is taken for a copy.
        std::string balance = std::to_string(190000 - 100 * (b * kChestsEach + i));
        // This must stay an EXPECT. An ASSERT would return from the lambda on failure, skip the
        // decrement below and leave the readers looping for ever.
        EXPECT_EQ(s().call("cofre2", "idJugador=" + id + "&max=15&min=10&precio=" + balance).status,
                  200);
      }
      --buyersLeft;
    });
  }
  for (int r = 0; r < 4; ++r) {
    threads.emplace_back([&] {
      while (buyersLeft > 0) EXPECT_EQ(s().call("organizarMazo2", "idJugador=" + id).status, 200);
    });
  }
  for (auto& t : threads) t.join();
  // Four buyers with ten chests each add 40 cards to the 17 of the new squad, so 57 are expected.
  // A lost update between two purchases would leave fewer.
  EXPECT_EQ(squadOf(s(), id).size(), 17u + kBuyers * kChestsEach);
}

TEST_F(Endpoints, ShirtAndNameRoundTripWithSpacesAndAccents) {
  // `sent` is percent-encoded as it travels in the query; `stored` is the decoded text the server
  // should give back.
  struct Case {
    std::string sent, stored;
  };
  const Case cases[] = {
      {"Los%20Tigres%202", "Los Tigres 2"},
      {"%C3%91and%C3%BA%20del%20R%C3%ADo", "Ñandú del Río"},
      {"", ""},
      // Long names are cut to what a card face can show.
      {"Abcdefghijklmnopqrstuvwxyz0123456789", "Abcdefghijklmnopqrstuvwx"},
  };
  std::string id = newPlayer();
  // The design goes up before each save, so the four cases use 4 to 7. A save that was silently
  // dropped would show the previous design. The colours 24 and 0 are the two ends of their range.
  int design = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    ++design;
    Response w = s().call("guardarCamiseta", "idJugador=" + id + "&d1=" + std::to_string(design) +
                                                 "&c1=24&c2=0&nombre=" + c.sent);
    ASSERT_EQ(w.status, 200);
    Fields f = split(s().call("descargarCamiseta", "idJugador=" + id).body);
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0], c.stored);
    EXPECT_EQ(f.num(1), design);
    EXPECT_EQ(f.num(2), 24);
    EXPECT_EQ(f.num(3), 0);
    Fields ident = split(s().call("crearIdentidad", "idJugador=" + id).body);
    EXPECT_EQ(ident.num(0), design);
    EXPECT_EQ(ident.num(1), 24);
    EXPECT_EQ(ident.num(2), 0);
  }
  Fields m = split(s().call("crearPartido", "idJugador=" + id).body);
  // The last case's name, cut to 24 letters (a to x), must also appear in a match, so the cut is
  // not just applied when the shirt is read back.
  EXPECT_EQ(m[0], cases[3].stored);
}

// What one match should look like later in the results lists, seen from the player's side
// whichever club was at home.
struct Played {
  std::string rival;
  std::string rivalShirt;  // "d|c1|c2"
  int mine, theirs;
};

// Plays one match through the endpoints, as an honest client does.
Played play(const TestServer& s, const std::string& id, int g1, int g2) {
  // The rival's name and shirt are taken from the match reply before the result is sent, so later
  // lists are compared with what the client saw at kick-off.
  Fields m = split(s.call("crearPartido", "idJugador=" + id).body);
  Response r = s.call("finalizarPartido", honestResult(s, id, g1, g2));
  EXPECT_EQ(r.status, 200);
  return {m[5], m[7] + "|" + m[8] + "|" + m[9], g1, g2};
}

TEST(LeagueTable, ResultsAddUpInTheTableAndTheTableIsOrdered) {
  TestServer s;  // a league of its own, so only these results count
  std::string id = newPlayerId();
  ASSERT_EQ(s.call("crearIdentidad", "idJugador=" + id).status, 200);
  std::string own = split(s.call("descargarCamiseta", "idJugador=" + id).body)[0];
  const std::pair<int, int> scores[] = {{3, 1}, {1, 1}, {0, 2}, {4, 0}, {2, 2}};
  for (auto [g1, g2] : scores) play(s, id, g1, g2);

  Fields ident = split(s.call("crearIdentidad", "idJugador=" + id).body);
  // The least each score can earn, added up: 360 + 210 + 45 + 630 + 190.
  EXPECT_EQ(ident.num(3), 1);
  EXPECT_EQ(ident.num(4), 1435);
  // Coins grow by the same amount as experience, so the balance is 10000 + 1435 = 11435.
  EXPECT_EQ(ident.num(5), 10000 + 1435);

  Fields t = split(s.call("cartasClasificacion", "idJugador=" + id).body);
  ASSERT_EQ(t.size(), 80u);
  long long played = 0, won = 0, drawn = 0, lost = 0, gf = 0, ga = 0, points = 0;
  // A row is name, played, won, drawn, lost, goals for, goals against, points. Each row must agree
  // with itself, and the sums are kept for checks across the whole table.
  for (std::size_t i = 0; i < t.size(); i += 8) {
    EXPECT_EQ(t.num(i + 1), t.num(i + 2) + t.num(i + 3) + t.num(i + 4));
    EXPECT_EQ(t.num(i + 7), 3 * t.num(i + 2) + t.num(i + 3));
    played += t.num(i + 1), won += t.num(i + 2), drawn += t.num(i + 3), lost += t.num(i + 4);
    gf += t.num(i + 5), ga += t.num(i + 6), points += t.num(i + 7);
    if (t[i] == own) {
      // From the five scores: wins 3-1 and 4-0, draws 1-1 and 2-2, one loss 0-2. Goals for are
      // 3+1+0+4+2 = 10, goals against 1+1+2+0+2 = 6, and points 2*3 + 2 = 8.
      EXPECT_EQ(t.num(i + 1), 5);
      EXPECT_EQ(t.num(i + 2), 2);
      EXPECT_EQ(t.num(i + 3), 2);
      EXPECT_EQ(t.num(i + 4), 1);
      EXPECT_EQ(t.num(i + 5), 10);
      EXPECT_EQ(t.num(i + 6), 6);
      EXPECT_EQ(t.num(i + 7), 8);
    }
    if (i > 0) {  // points, then goal difference, then goals for
      // Tuples compare field by field, so a later field counts only when the earlier ones tie.
      // Rows that tie on all three pass in either order.
      auto key = [&](std::size_t at) {
        return std::make_tuple(t.num(at + 7), t.num(at + 5) - t.num(at + 6), t.num(at + 5));
      };
      EXPECT_GE(key(i - 8), key(i)) << "row " << i / 8;
    }
  }
  EXPECT_EQ(played, 10);  // five matches, two clubs each
  // Rivals sit in the same table, so one club's win is another's loss and goals scored equal goals
  // conceded. The two draws count for both sides, giving 4; goals are 10 + 6 = 16; points are 3*3
  // + 4 = 13.
  EXPECT_EQ(won, lost);
  EXPECT_EQ(drawn, 4);
  EXPECT_EQ(gf, ga);
  EXPECT_EQ(gf, 16);
  EXPECT_EQ(points, 3 * won + drawn);
}

TEST_F(Endpoints, HomeListsThePlayerFirstAndAwayListsThePlayerSecond) {
  std::string id = newPlayer();
  // A player without matches gets the bare terminator, unlike the squad and table lists, which end
  // with nothing.
  EXPECT_EQ(s().call("partidosCasa", "idJugador=" + id).body, "fin");
  EXPECT_EQ(s().call("partidosFuera", "idJugador=" + id).body, "fin");
  std::string own = split(s().call("descargarCamiseta", "idJugador=" + id).body)[0];
  std::vector<Played> played;
  // The scores run 0-1, 1-2, 2-0, 3-1, 0-2, 1-0, 2-1, 3-2. None repeats and none is a draw, so a
  // list that swaps the two sides' goals cannot pass.
  for (int i = 0; i < 8; ++i) played.push_back(play(s(), id, i % 4, (i + 1) % 3));

  std::multiset<std::string> expected, seen;
  for (const auto& p : played)
    expected.insert(p.rival + "|" + p.rivalShirt + "|" + std::to_string(p.mine) + "-" +
                    std::to_string(p.theirs));
  // Which matches are at home is not fixed here, so both lists are gathered into one multiset. A
  // match missing from both, or listed in both, makes it differ from the expected one.
  for (bool home : {true, false}) {
    Response r = s().call(home ? "partidosCasa" : "partidosFuera", "idJugador=" + id);
    ASSERT_EQ(r.status, 200);
    Fields f = split(r.body);
    EXPECT_EQ(f.rest, "fin");
    ASSERT_EQ(f.size() % 7, 0u);
    for (std::size_t i = 0; i < f.size(); i += 7) {
      // Names and goals are both home side first. In the away list the player is second, so names
      // and goals are read crosswise to get back to the player's view.
      const std::string& player = home ? f[i] : f[i + 1];
      const std::string& rival = home ? f[i + 1] : f[i];
      long long mine = home ? f.num(i + 2) : f.num(i + 3);
      long long theirs = home ? f.num(i + 3) : f.num(i + 2);
      EXPECT_EQ(player, own);
      expectShirt(f, i + 4);
      seen.insert(rival + "|" + f[i + 4] + "|" + f[i + 5] + "|" + f[i + 6] + "|" +
                  std::to_string(mine) + "-" + std::to_string(theirs));
    }
  }
  EXPECT_EQ(seen, expected);
}

TEST_F(Endpoints, SocialLinkFindsOrCreatesTheAccountAndPaysTheBonusOnce) {
  std::string old = newPlayer();
  std::string social = newPlayerId();
  // Buying a chest moves the old account to 7500 coins, so that it can be told apart from a new
  // one when the link is made.
  ASSERT_EQ(s().call("cofre2", "idJugador=" + old + "&max=15&min=10&precio=7500").status, 200);
  // The social id has no account yet. The link only records a bonus, and the first login with that
  // id below creates the account and collects it.
  ASSERT_EQ(s().call("comprobarFacebook", "idJugador=" + old + "&idJugadorFB=" + social).status,
            200);
  Fields linked = split(s().call("crearIdentidad", "idJugador=" + social).body);
  EXPECT_EQ(linked.num(5), 20000);  // starting coins and the promised bonus
  EXPECT_EQ(split(s().call("crearIdentidad", "idJugador=" + social).body).num(5), 20000);
  // The earlier id's progress stays behind, untouched.
  EXPECT_EQ(split(s().call("crearIdentidad", "idJugador=" + old).body).num(5), 7500);

  // Linking the same social account again from another device pays nothing more.
  std::string other = newPlayer();
  ASSERT_EQ(s().call("comprobarFacebook", "idJugador=" + other + "&idJugadorFB=" + social).status,
            200);
  EXPECT_EQ(split(s().call("crearIdentidad", "idJugador=" + social).body).num(5), 20000);
  // Both devices' links are kept as rows although just one bonus was paid, so the number of links
  // says nothing about the number of payments.
  EXPECT_EQ(s().scalar("SELECT count(*) FROM social_links WHERE social_id = '" + social + "'"),
            "2");
}

TEST_F(Endpoints, AnotherPlayersCardIsNeverTouched) {
  std::string a = newPlayer(), b = newPlayer();
  auto mine = squadOf(s(), a);
  auto theirs = squadOf(s(), b);
  // A's upload lists B's cards (flags flipped) next to its own lineup, and
  // leaves out two of its own bench cards.
  std::vector<SquadCard> sent;
  int dropped = 0;
  // Leaving a card out of the upload sells it, so the prices of the dropped cards are added up to
  // predict the balance. Only bench cards are dropped, which leaves the lineup complete.
  long long sales = 0;
  for (const auto& c : mine) {
    if (!c.lineup && dropped < 2) {
      ++dropped;
      sales += c.price;
      continue;
    }
    sent.push_back(c);
  }
  // The loop variable is a copy, so flipping its flag leaves `theirs` as it was for the comparison
  // after the save.
  for (auto c : theirs) {
    c.lineup = 1 - c.lineup;
    sent.push_back(c);
  }
  ASSERT_EQ(s().call("guardarMazo", squadQuery(a, sent, 10200)).status, 200);
  auto theirsAfter = squadOf(s(), b);
  ASSERT_EQ(theirsAfter.size(), theirs.size());
  for (std::size_t i = 0; i < theirs.size(); ++i) {
    EXPECT_EQ(theirsAfter[i].id, theirs[i].id);
    EXPECT_EQ(theirsAfter[i].lineup, theirs[i].lineup);
  }
  EXPECT_EQ(squadOf(s(), a).size(), mine.size() - 2);
  // The expected balance comes from the prices of the cards sold, not from the 10200 stated in the
  // request.
  EXPECT_EQ(split(s().call("crearIdentidad", "idJugador=" + a).body).num(5), 10000 + sales);
  EXPECT_EQ(split(s().call("crearIdentidad", "idJugador=" + b).body).num(5), 10000);
}

TEST_F(Endpoints, SquadSaveStoresFlagsRemovesSoldCardsAndKeepsTheLineupValid) {
  std::string id = newPlayer();
  auto cards = squadOf(s(), id);
  // Swap a lineup forward for a bench forward and sell one bench card.
  auto benchFwd = std::find_if(cards.begin(), cards.end(),
                               [](const SquadCard& c) { return !c.lineup && c.pos == 4; });
  auto lineFwd = std::find_if(cards.begin(), cards.end(),
                              [](const SquadCard& c) { return c.lineup && c.pos == 4; });
  ASSERT_NE(benchFwd, cards.end());
  ASSERT_NE(lineFwd, cards.end());
  // Both cards are forwards, so the lineup keeps its count per position. The flags are changed in
  // `cards` itself, which is both the upload and the expected result.
  benchFwd->lineup = 1;
  lineFwd->lineup = 0;
  // The forward just taken out of the lineup is skipped, so the sale cannot remove one of the two
  // swapped cards and hide a flag that was not stored.
  auto sold = std::find_if(cards.begin(), cards.end(),
                           [&](const SquadCard& c) { return !c.lineup && c.id != lineFwd->id; });
  // The id is copied first because erasing invalidates the iterator.
  long long soldId = sold->id;
  cards.erase(sold);
  Response r = s().call("guardarMazo", squadQuery(id, cards, 10400));
  ASSERT_EQ(r.status, 200);
  auto after = squadOf(s(), id);
  ASSERT_EQ(after.size(), cards.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].id, cards[i].id);
    EXPECT_EQ(after[i].lineup, cards[i].lineup);
    EXPECT_NE(after[i].id, soldId);
  }
  EXPECT_TRUE(validLineup(after));
}

TEST_F(Endpoints, LogHasOneLinePerRequestAndNeverTheAccessValue) {
  auto before = s().logLines().size();
  std::string id = newPlayer();
  s().call("organizarMazo2", "idJugador=" + id);
  // A raw request with a wrong access value provokes the 403 line that is looked for below.
  s().raw("organizarMazo2", "valid=wrong&idJugador=" + id);
  auto lines = s().logLines();
  // Only lines added since the start of this test are examined. Creating the player, reading the
  // squad and the refused call make the three requests expected at least.
  std::vector<std::string> fresh(lines.begin() + static_cast<long>(before), lines.end());
  int requests = 0;
  for (const auto& l : fresh) {
    EXPECT_EQ(l.find(kAccess), std::string::npos) << l;
    EXPECT_EQ(l.find(id), std::string::npos) << l;
    if (l.find("request ") != std::string::npos) ++requests;
  }
  EXPECT_GE(requests, 3);  // the suite's other tests may log at the same time
  bool sawForbidden = false, sawSquad = false;
  for (const auto& l : fresh) {
    sawForbidden |= l.find("endpoint=organizarMazo2 status=403") != std::string::npos;
    sawSquad |= l.find("endpoint=organizarMazo2 status=200 time_ms=") != std::string::npos;
  }
  EXPECT_TRUE(sawForbidden);
  EXPECT_TRUE(sawSquad);
}

TEST_F(Endpoints, HealthCheckNeedsNoAccessValueAndSitsOutsideTheGamePath) {
  Response r = s().client().get("/healthz");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "ok\n");
  EXPECT_EQ(s().client().get("/resources/prueba/kalto/healthz.php?valid=kAlt0").status, 404);
  // A path with dots must not be resolved to the endpoint it would name.
  EXPECT_EQ(s().client().get("/resources/prueba/kalto/../kalto/crearIdentidad.php").status, 404);
}

TEST(PlainHttp, ServesTheSameEndpointsWithoutTls) {
  TestServer plain(true);
  std::string id = newPlayerId();
  Response r = plain.call("crearIdentidad", "idJugador=" + id);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(split(r.body).size(), 6u);
}

TEST(EmbeddedServer, ServesOnLoopbackWithAPinnedCertificateThatIsReused) {
  auto dir =
      std::filesystem::temp_directory_path() / ("cartas-embedded-" + std::to_string(::getpid()));
  // Clears what an earlier run with the same process id may have left, since an old certificate or
  // database would change the first start.
  std::filesystem::remove_all(dir);
  std::string firstPem;
  std::string id = newPlayerId();
  {
    auto e = server::Embedded::start({dir.string(), kAccess});
    ASSERT_NE(e->port(), 0);
    firstPem = e->certificatePem();
    Client c(e->port(), firstPem);
    Response r =
        c.get(std::string(kGame) + "crearIdentidad.php?valid=" + kAccess + "&idJugador=" + id);
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(split(r.body).size(), 6u);
    EXPECT_TRUE(std::filesystem::exists(dir / "cartasfc.db"));
  }
  {
    auto e = server::Embedded::start({dir.string(), kAccess});
    // Each server goes out of scope before the next one starts on the same directory. An equal
    // certificate means that a client which pinned the first one still connects after a restart.
    EXPECT_EQ(e->certificatePem(), firstPem);
    Client c(e->port(), firstPem);
    // The account made before the restart is still there.
    Response r =
        c.get(std::string(kGame) + "organizarMazo2.php?valid=" + kAccess + "&idJugador=" + id);
    EXPECT_EQ(r.status, 200);
    // A client pinning another certificate refuses the connection.
    Client stranger(e->port(),
                    server::Embedded::start({(dir / "other").string(), kAccess})->certificatePem());
    // The stranger pins the certificate of a server started in another directory, so the call must
    // throw instead of returning a status.
    EXPECT_THROW(stranger.get("/healthz"), std::exception);
  }
  {
    // A damaged certificate file is replaced by a new pair on the next start.
    std::ofstream(dir / "server-cert.pem", std::ios::trunc) << "not a certificate";
    auto e = server::Embedded::start({dir.string(), kAccess});
    EXPECT_NE(e->certificatePem(), firstPem);
    EXPECT_EQ(Client(e->port(), e->certificatePem()).get("/healthz").status, 200);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
