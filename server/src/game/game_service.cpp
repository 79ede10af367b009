#include "cartas/server/game_service.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>

#include "cartas/server/resend.h"
#include "protocol/chests.h"
#include "protocol/rewards.h"

namespace server {
namespace {

ClubView viewOf(const ClubRecord& c) { return ClubView{c.name, c.shirt, c.level, c.exp, c.coins}; }

// A refused request rolls its transaction back.
struct Refused {
  Outcome outcome;
};

std::string resultRequest(const MatchResult& r) {
  return std::to_string(r.goalsFor) + ":" + std::to_string(r.goalsAgainst) + ":" +
         std::to_string(r.exp) + ":" + std::to_string(r.resultCode) + ":" +
         std::to_string(r.level) + ":" + std::to_string(r.coins) + ":" + std::to_string(r.levelUp);
}

std::string squadRequest(const std::vector<SquadEntry>& entries, std::int64_t coins) {
  std::string out;
  for (const auto& e : entries) out += std::to_string(e.cardId) + (e.lineup ? ":1," : ":0,");
  return out + ";" + std::to_string(coins);
}

std::string chestRequest(int minLevel, int maxLevel, std::int64_t balance) {
  return std::to_string(minLevel) + ":" + std::to_string(maxLevel) + ":" + std::to_string(balance);
}

// A chest card as kept with its purchase, to answer a copy with the same card.
// Generated names hold no '|'.
std::string cardText(const CardFace& c) {
  return std::to_string(c.level) + "|" + std::to_string(c.form) + "|" + c.name + "|" +
         std::to_string(c.pos) + "|" + std::to_string(c.weather) + "|" + std::to_string(c.price);
}

CardFace cardFromText(const std::string& text) {
  std::vector<std::string> f;
  std::size_t start = 0;
  for (std::size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
    f.push_back(text.substr(start, bar - start));
  f.push_back(text.substr(start));
  CardFace c;
  if (f.size() != 6) return c;
  c.level = std::stoi(f[0]);
  c.form = std::stoi(f[1]);
  c.name = f[2];
  c.pos = std::stoi(f[3]);
  c.weather = std::stoi(f[4]);
  c.price = std::stoll(f[5]);
  return c;
}

}  // namespace

Clock systemClock() {
  return [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
}

void GameService::corrected(std::string_view what, const ClubRecord& club,
                            const std::vector<Reckoned>& values) {
  if (values.empty()) return;
  // Counted once per run of the transaction; a retried run may count again,
  // which only over-reports.
  ++corrections_;
  std::string line = "reckoned " + std::string(what) +
                     " differs from the request: club=" + std::to_string(club.id);
  for (const auto& v : values) {
    if (events_) events_->valueReckonedDifferently(v.value);
    line += " " + std::string(v.value) + " stated=" + std::to_string(v.stated) +
            " stored=" + std::to_string(v.stored);
  }
  if (warn_) warn_(line);
}

void GameService::remember(StoreWriter& w, WriteRecord record) {
  record.appliedAt = clock_();
  w.recordWrite(record);
  w.forgetWrites(record.club, record.appliedAt - resend::kKeepMillis);
  auto kept = w.writes(record.club);
  if (kept.size() > resend::kKeepAtMost)
    w.forgetWrites(record.club, kept[kept.size() - resend::kKeepAtMost].appliedAt);
}

std::optional<ClubView> GameService::knownIdentity(const std::string& pid) {
  return readIn(storage_, [&](StoreReader& r) -> std::optional<ClubView> {
    auto club = r.clubByPlayer(pid);
    if (club && (club->bonusPaid || !r.socialLinkNoted(pid))) return viewOf(*club);
    return std::nullopt;
  });
}

ClubView GameService::identity(const std::string& pid) {
  // Most calls find the account as it is: answered from a read. The write
  // below looks again, so a sign-up or a bonus raced by another call of the
  // same id is made or paid once.
  if (auto seen = knownIdentity(pid)) return *seen;
  bool created = false;
  ClubView view = writeIn(
      storage_,
      [&](StoreWriter& w) {
        auto club = w.clubByPlayer(pid);
        created = !club;
        std::int64_t id = club ? club->id : createHumanClub(w, pid);
        ClubRecord row = *w.clubById(id);
        // The social offer promises a bonus to an account reached through a
        // social id; it is paid once, whichever request gets there first.
        if (!row.bonusPaid && w.socialLinkNoted(pid)) {
          row.coins += kSocialBonus;
          row.bonusPaid = true;
          w.updateClub(row);
        }
        return viewOf(row);
      },
      Storage::WriteSize::kBulk);
  if (created && events_) events_->accountCreated();
  return view;
}

void GameService::noteSocialLink(const std::string& pid, const std::string& socialId) {
  storage_.write([&](StoreWriter& w) { w.noteSocialLink(socialId, pid, clock_()); });
}

// A new human takes the place of a computer club that has never met a
// human, so tables already shown to other players do not lose history.
// With no such place left, a new league is opened and filled with computer
// clubs, which store no cards: their squads are made from their ids.
std::int64_t GameService::createHumanClub(StoreWriter& w, const std::string& pid) {
  std::int64_t league = 0;
  if (auto cpu = w.oldestFreeComputerClub()) {
    league = cpu->league;
    w.deleteClub(cpu->id);
  } else {
    league = w.insertLeague();
    std::vector<std::string> names;
    for (int i = 0; i < kLeagueSize - 1; ++i) {
      NewClub nc = rules_.computerClub(names);
      names.push_back(nc.name);
      ClubRecord c;
      c.league = league;
      c.name = nc.name;
      c.shirt = nc.shirt;
      w.insertClub(c);
    }
  }
  std::vector<std::string> taken;
  for (const auto& c : w.clubsInLeague(league)) taken.push_back(c.name);
  NewClub nc = rules_.humanClub(taken);
  ClubRecord c;
  c.playerId = pid;
  c.league = league;
  c.name = nc.name;
  c.shirt = nc.shirt;
  c.coins = kStartingCoins;
  std::int64_t id = w.insertClub(c);
  w.insertCards(id, nc.squad);
  return id;
}

MatchOutcome GameService::createMatch(const std::string& pid) try {
  return writeIn(storage_, [&](StoreWriter& w) {
    MatchOutcome out;
    auto club = w.clubByPlayer(pid);
    if (!club) {
      out.outcome = Outcome::kNoPlayer;
      return out;
    }
    // While the match is open and the squad unchanged since it was made, a
    // request gets that same match: same rival, same lineups. Once the squad
    // changes, the old open match is abandoned and never counts.
    if (auto open = w.openMatch(club->id)) {
      if (open->squadVersion == club->squadVersion) {
        out.outcome = Outcome::kRepeated;
        out.match = {viewOf(*club), viewOf(*w.clubById(open->opponentClub)), open->id};
        return out;
      }
      open->status = MatchStatus::kAbandoned;
      open->finishedAt = clock_();
      w.updateMatch(*open);
    }
    auto rival = rules_.rival(w.clubsInLeague(club->league), club->id);
    if (!rival) throw Refused{Outcome::kRejected};
    auto mine = fieldedEleven(playingSquad(w, *club));
    auto theirs = fieldedEleven(playingSquad(w, *rival));
    if (mine.size() != 11 || theirs.size() != 11) throw Refused{Outcome::kRejected};
    bool home = rules_.coinFlip();
    MatchRecord m;
    m.league = club->league;
    m.playerClub = club->id;
    m.opponentClub = rival->id;
    m.homeClub = home ? club->id : rival->id;
    m.awayClub = home ? rival->id : club->id;
    m.squadVersion = club->squadVersion;
    m.createdAt = clock_();
    mine.insert(mine.end(), theirs.begin(), theirs.end());
    std::int64_t matchId = w.insertMatch(m, mine);
    for (ClubRecord* c : {&*club, &*rival}) {
      if (c->engaged) continue;
      c->engaged = true;
      w.updateClub(*c);
    }
    out.outcome = Outcome::kDone;
    out.match = {viewOf(*club), viewOf(*rival), matchId};
    return out;
  });
} catch (const Refused& r) {
  MatchOutcome out;
  out.outcome = r.outcome;
  return out;
}

std::optional<std::vector<CardFace>> GameService::matchCards(std::int64_t matchId) {
  auto cards = readIn(storage_, [&](StoreReader& r) { return r.matchCards(matchId); });
  if (cards && cards->size() != 22) return std::nullopt;
  return cards;
}

Outcome GameService::finishMatch(const std::string& pid, const MatchResult& res) {
  std::string request = resultRequest(res);
  return writeIn(storage_, [&](StoreWriter& w) {
    auto club = w.clubByPlayer(pid);
    if (!club) return Outcome::kNoPlayer;
    if (resend::resultIsCopy(w.writes(club->id), request)) return Outcome::kRepeated;
    // A result closes the open match; with none open there is nothing to
    // count it for (a copy whose original has aged out of the kept writes).
    auto open = w.openMatch(club->id);
    if (!open) return Outcome::kRepeated;
    // The score is bounded by what the turns and their roulettes can give.
    const int gf = protocol::golesPosibles(res.goalsFor);
    const int gc = protocol::golesPosibles(res.goalsAgainst);
    bool home = open->homeClub == club->id;
    open->status = MatchStatus::kPlayed;
    open->homeGoals = home ? gf : gc;
    open->awayGoals = home ? gc : gf;
    open->finishedAt = clock_();
    w.updateMatch(*open);
    // Both clubs' standings move in the transaction that records the
    // result, so the table is always read as it stands.
    countResult(club->standing, gf, gc);
    if (auto rival = w.clubById(open->opponentClub)) {
      countResult(rival->standing, gc, gf);
      w.updateClub(*rival);
    }
    // The gain the stated balance claims is taken when the reward rules can
    // give it for this score, whatever the plays were; otherwise the nearest
    // they can give. Experience and level follow from the gain.
    std::int64_t before = club->coins;
    const std::int64_t gain =
        protocol::gananciaMasCercana(gf, gc, protocol::restarSaturado(res.coins, before));
    const protocol::Progreso next = protocol::progresar(club->exp, club->level, gain);
    club->coins = protocol::sumarSaturado(before, gain);
    club->exp = next.exper;
    club->level = next.nivel;
    w.updateClub(*club);
    std::vector<Reckoned> differs;
    auto compare = [&](std::string_view value, std::int64_t stated, std::int64_t stored) {
      if (stated != stored) differs.push_back({value, stated, stored});
    };
    compare("g1", res.goalsFor, gf);
    compare("g2", res.goalsAgainst, gc);
    compare("resul", res.resultCode, protocol::marcador(gf, gc).resul);
    compare("exp", res.exp, club->exp);
    compare("nivel", res.level, club->level);
    compare("dinero", res.coins, club->coins);
    compare("aumento", res.levelUp, next.aumento);
    corrected("match result", *club, differs);
    remember(w, {0, club->id, std::string(resend::kResult), request, resend::coinsText(before),
                 resend::coinsText(club->coins), "", 0});
    return Outcome::kDone;
  });
}

Squad GameService::squad(const std::string& pid) {
  return readIn(storage_, [&](StoreReader& r) { return r.cardsOfPlayer(pid); });
}

Outcome GameService::saveSquad(const std::string& pid, const std::vector<SquadEntry>& entries,
                               std::int64_t coins) {
  std::string request = squadRequest(entries, coins);
  return writeIn(storage_, [&](StoreWriter& w) {
    auto club = w.clubByPlayer(pid);
    if (!club) return Outcome::kNoPlayer;
    std::map<std::int64_t, const CardRecord*> own;
    auto cards = w.cards(club->id);
    for (const auto& c : cards) own[c.id] = &c;
    // Cards listed that are not this player's are ignored: a player can only
    // touch their own cards.
    std::map<std::int64_t, bool> keep;
    std::vector<int> lineup;
    resend::SquadNow now{club->coins, true, 0};
    for (const auto& e : entries) {
      auto it = own.find(e.cardId);
      if (it == own.end()) {
        now.listsOnlyOwnedCards = false;
        continue;
      }
      keep[e.cardId] = e.lineup;
      if (e.lineup) lineup.push_back(it->second->face.pos);
    }
    for (const auto& c : cards)
      if (!keep.count(c.id)) now.priceOfCardsLeftOut += c.face.price;
    if (resend::squadIsCopy(w.writes(club->id), request, coins, now)) return Outcome::kRepeated;
    if (!Rules::validLineup(lineup)) return Outcome::kRejected;
    for (const auto& c : cards) {
      auto k = keep.find(c.id);
      if (k == keep.end())
        w.deleteCard(c.id);
      else if (k->second != c.lineup)
        w.setLineup(c.id, k->second);
    }
    // The coins are the server's: what it held plus the price of each card
    // sold, as it stored that price.
    std::int64_t before = club->coins;
    club->coins = before + now.priceOfCardsLeftOut;
    if (club->coins != coins)
      corrected("squad-save coins", *club, {{"dinero", coins, club->coins}});
    ++club->squadVersion;
    w.updateClub(*club);
    remember(w, {0, club->id, std::string(resend::kSquad), request, resend::coinsText(before),
                 resend::coinsText(club->coins), "", 0});
    return Outcome::kDone;
  });
}

ChestOutcome GameService::buyChest(const std::string& pid, int minLevel, int maxLevel,
                                   std::int64_t balance) {
  std::string request = chestRequest(minLevel, maxLevel, balance);
  // Only the shop's chests are sold, each at its price.
  const auto chest = protocol::chestFor(minLevel, maxLevel);
  return writeIn(storage_, [&](StoreWriter& w) {
    ChestOutcome out;
    auto club = w.clubByPlayer(pid);
    if (!club) {
      out.outcome = Outcome::kNoPlayer;
      return out;
    }
    if (!chest) {
      out.outcome = Outcome::kRejected;
      return out;
    }
    if (auto copied = resend::chestCopied(w.writes(club->id), request, balance, club->coins)) {
      out.outcome = Outcome::kRepeated;
      out.card = cardFromText(copied->reply);
      return out;
    }
    // A squad at its limit, or coins short of the price: nothing is bought
    // and nothing is charged.
    if (w.cards(club->id).size() >= static_cast<std::size_t>(kSquadLimit) ||
        club->coins < chest->price) {
      out.outcome = Outcome::kRejected;
      return out;
    }
    out.card = rules_.chestCard(minLevel, maxLevel);
    w.insertCard(club->id, out.card, false);
    std::int64_t before = club->coins;
    club->coins = before - chest->price;
    if (club->coins != balance)
      corrected("chest balance", *club, {{"dinero", balance, club->coins}});
    ++club->squadVersion;
    w.updateClub(*club);
    remember(w, {0, club->id, std::string(resend::kChest), request, resend::coinsText(before),
                 resend::coinsText(club->coins), cardText(out.card), 0});
    out.outcome = Outcome::kDone;
    return out;
  });
}

std::optional<ClubView> GameService::club(const std::string& pid) {
  auto c = readIn(storage_, [&](StoreReader& r) { return r.clubByPlayer(pid); });
  if (!c) return std::nullopt;
  return viewOf(*c);
}

Outcome GameService::saveShirt(const std::string& pid, const Shirt& shirt,
                               const std::string& name) {
  return writeIn(storage_, [&](StoreWriter& w) {
    auto club = w.clubByPlayer(pid);
    if (!club) return Outcome::kNoPlayer;
    // Setting the same shirt again changes nothing; an older shirt arriving
    // after a newer one cannot be told from the player going back to it, and
    // is set (a shirt is worth nothing, either way).
    if (club->shirt == shirt && club->name == name) return Outcome::kRepeated;
    club->shirt = shirt;
    club->name = name;
    w.updateClub(*club);
    return Outcome::kDone;
  });
}

std::optional<std::vector<TableRow>> GameService::table(const std::string& pid) {
  return readIn(storage_, [&](StoreReader& r) -> std::optional<std::vector<TableRow>> {
    auto club = r.clubByPlayer(pid);
    if (!club) return std::nullopt;
    return leagueTable(r.clubsInLeague(club->league));
  });
}

std::optional<std::vector<ResultRow>> GameService::results(const std::string& pid, bool home) {
  return readIn(storage_, [&](StoreReader& r) -> std::optional<std::vector<ResultRow>> {
    auto club = r.clubByPlayer(pid);
    if (!club) return std::nullopt;
    std::map<std::int64_t, ClubRecord> league;
    for (auto& c : r.clubsInLeague(club->league)) league.emplace(c.id, std::move(c));
    auto clubFor = [&](std::int64_t id) -> const ClubRecord& {
      auto it = league.find(id);
      if (it == league.end()) it = league.emplace(id, r.clubById(id).value_or(ClubRecord{})).first;
      return it->second;
    };
    std::vector<ResultRow> out;
    for (const auto& m : r.playedMatchesOf(club->id, home, kResultListLimit)) {
      const ClubRecord& h = clubFor(m.homeClub);
      const ClubRecord& a = clubFor(m.awayClub);
      // The rival is the away club in the home list and the home club in the away list.
      out.push_back({h.name, a.name, m.homeGoals, m.awayGoals, home ? a.shirt : h.shirt});
    }
    return out;
  });
}

}  // namespace server
