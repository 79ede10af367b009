#include "cartas/server/rules.h"

#include <algorithm>
#include <array>
#include <map>

namespace server {
namespace {

// Invented names: short first names and surnames glued from syllables, so no
// real player's name is reproduced. None holds a '|' or a line break.
constexpr std::array<const char*, 32> kFirstNames = {
    "Tino",   "Chema",  "Rufo", "Nando",  "Quique", "Lalo",   "Beni",  "Paco",
    "Tito",   "Moncho", "Fede", "Iñaki",  "Julen",  "Ramiro", "Cosme", "Ximo",
    "Abel",   "Nacho",  "Goyo", "Fermín", "Teo",    "Lucio",  "Santi", "Rober",
    "Adrián", "Óscar",  "Dani", "Mauro",  "Toni",   "Héctor", "Íker",  "Pablo"};
constexpr std::array<const char*, 24> kSurnameStarts = {
    "Barr", "Cald",  "Ech",  "Fern", "Gald", "Herr", "Lor",  "Mart", "Nav", "Ort", "Pal",  "Quir",
    "Ros",  "Sanch", "Torr", "Val",  "Zarr", "Arg",  "Bust", "Carr", "Dom", "Esp", "Garr", "Manz"};
constexpr std::array<const char*, 16> kSurnameEnds = {"illo", "ero", "ano", "ández", "ales", "uete",
                                                      "ona",  "ado", "ino", "eda",   "ejo",  "ueña",
                                                      "aga",  "ote", "azo", "ías"};
constexpr std::array<const char*, 10> kClubPrefixes = {
    "Atlético", "Deportivo", "Real", "Unión", "CD", "Racing", "Sporting", "CF", "Club", "Juventud"};
constexpr std::array<const char*, 30> kTowns = {
    "Valmonte",   "Riberas",   "Sotoalto",     "Puertollano del Mar",
    "Castrobajo", "Alcaluz",   "Villaverde",   "Montenegrillo",
    "Peñascal",   "Robledo",   "Fuentesol",    "Torrecilla",
    "Navahonda",  "Salinar",   "Olmedilla",    "Cabrales del Río",
    "Miraflor",   "Arenales",  "Quintanar",    "Lagunilla",
    "Berrocal",   "Sierramar", "Tejares",      "Valdeolmos",
    "Campoluz",   "Hoyarrasa", "Montoro Bajo", "Almendral",
    "Picazo",     "Zarzalejo"};

// The cards are made by the code below from a draw: any callable giving a
// uniform int in [lo, hi]. The service draws from its own random source;
// a computer club's squad from IdDraw, whose numbers are ours alone.

template <class Draw>
int pick(Draw& draw, std::size_t count) {
  return draw(0, static_cast<int>(count) - 1);
}

template <class Draw>
std::string playerName(Draw& draw) {
  // One word, as shirts and cards show a player: a surname mostly, sometimes
  // the short first name a player is known by. It has to fit a card's width.
  if (draw(0, 2) == 0) return kFirstNames[pick(draw, kFirstNames.size())];
  std::string name = kSurnameStarts[pick(draw, kSurnameStarts.size())];
  name += kSurnameEnds[pick(draw, kSurnameEnds.size())];
  return name;
}

template <class Draw>
CardFace makeCard(Draw& draw, int pos, int minLevel, int maxLevel) {
  CardFace c;
  c.level = draw(minLevel, maxLevel);
  c.form = draw(60, 100);
  c.name = playerName(draw);
  c.pos = pos;
  c.weather = draw(0, 3);
  c.price = Rules::priceForLevel(c.level);
  return c;
}

template <class Draw>
std::vector<NewCard> squadFrom(Draw& draw, int minLevel, int maxLevel) {
  // Seventeen cards: two of each outfield line on the bench and a spare
  // goalkeeper, so the first match can be played at once with a 4-4-2.
  struct Line {
    int pos, total, inLineup;
  };
  std::vector<NewCard> squad;
  for (Line line : {Line{kGoalkeeper, 2, 1}, Line{kDefender, 5, 4}, Line{kMidfielder, 5, 4},
                    Line{kForward, 5, 2}}) {
    for (int i = 0; i < line.total; ++i)
      squad.push_back(NewCard{makeCard(draw, line.pos, minLevel, maxLevel), i < line.inLineup});
  }
  return squad;
}

// splitmix64 seeded from a club id, and a draw from it by remainder (its
// bias is below one in 2^58 for the small ranges drawn here). Written out
// rather than taken from <random>: a library's distributions may change
// between versions, and these numbers must not.
class IdDraw {
 public:
  explicit IdDraw(std::int64_t clubId)
      : state_(static_cast<std::uint64_t>(clubId) ^ 0x6361727461732d63ull) {}
  int operator()(int lo, int hi) {
    const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
    return lo + static_cast<int>(next() % span);
  }

 private:
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  std::uint64_t state_;
};

}  // namespace

Rules::Rules(std::uint64_t seed) : rng_(seed) {}
Rules::Rules() : rng_(std::random_device{}()) {}

int Rules::uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

int Rules::drawIndex(int count) {
  std::lock_guard lock(mutex_);
  return uniform(0, count - 1);
}

bool Rules::coinFlip() {
  std::lock_guard lock(mutex_);
  return uniform(0, 1) == 1;
}

std::int64_t Rules::priceForLevel(int level) { return 100 * static_cast<std::int64_t>(level); }

bool Rules::validLineup(const std::vector<int>& positions) {
  if (positions.size() != 11) return false;
  std::array<int, 5> count{};
  for (int p : positions) {
    if (p < 1 || p > 4) return false;
    ++count[p];
  }
  return count[kGoalkeeper] == 1 && count[kDefender] <= 5 && count[kMidfielder] <= 5 &&
         count[kForward] <= 5;
}

std::string Rules::clubName() {
  return std::string(kClubPrefixes[uniform(0, kClubPrefixes.size() - 1)]) + " " +
         kTowns[uniform(0, kTowns.size() - 1)];
}

NewClub Rules::clubNamed(std::string name) {
  NewClub club;
  club.name = std::move(name);
  club.shirt.design = uniform(0, 26);
  club.shirt.color1 = uniform(0, 24);
  do club.shirt.color2 = uniform(0, 24);
  while (club.shirt.color2 == club.shirt.color1);
  return club;
}

// Two clubs of one league never share a name, so every row of a table and
// every result can be told apart.
std::string Rules::freeClubName(const std::vector<std::string>& taken) {
  for (;;) {
    std::string name = clubName();
    if (std::find(taken.begin(), taken.end(), name) == taken.end()) return name;
  }
}

NewClub Rules::humanClub(const std::vector<std::string>& taken) {
  std::lock_guard lock(mutex_);
  NewClub club = clubNamed(freeClubName(taken));
  auto draw = [this](int lo, int hi) { return uniform(lo, hi); };
  club.squad = squadFrom(draw, 3, 9);
  return club;
}

NewClub Rules::computerClub(const std::vector<std::string>& taken) {
  std::lock_guard lock(mutex_);
  return clubNamed(freeClubName(taken));
}

std::vector<CardRecord> Rules::computerSquad(std::int64_t clubId) {
  IdDraw draw(clubId);
  std::vector<CardRecord> out;
  for (auto& c : squadFrom(draw, 3, 10))
    out.push_back(
        CardRecord{static_cast<std::int64_t>(out.size()) + 1, clubId, c.lineup, std::move(c.face)});
  return out;
}

CardFace Rules::chestCard(int minLevel, int maxLevel) {
  std::lock_guard lock(mutex_);
  // Goalkeepers are rarer: a squad needs only one of them.
  int roll = uniform(1, 10);
  int pos = roll == 1 ? kGoalkeeper : roll <= 4 ? kDefender : roll <= 7 ? kMidfielder : kForward;
  auto draw = [this](int lo, int hi) { return uniform(lo, hi); };
  CardFace c = makeCard(draw, pos, minLevel, maxLevel);
  c.form = uniform(50, 100);
  return c;
}

}  // namespace server

namespace server {

std::optional<ClubRecord> Rules::rival(const std::vector<ClubRecord>& league, std::int64_t self) {
  std::vector<const ClubRecord*> others;
  for (const auto& c : league)
    if (c.id != self) others.push_back(&c);
  if (others.empty()) return std::nullopt;
  return *others[drawIndex(static_cast<int>(others.size()))];
}

std::vector<CardRecord> playingSquad(StoreReader& reader, const ClubRecord& club) {
  auto stored = reader.cards(club.id);
  if (stored.empty() && club.playerId.empty()) return Rules::computerSquad(club.id);
  return stored;
}

std::vector<CardFace> fieldedEleven(std::vector<CardRecord> squad) {
  std::stable_sort(squad.begin(), squad.end(), [](const CardRecord& a, const CardRecord& b) {
    if (a.lineup != b.lineup) return a.lineup;
    if (a.lineup) {
      if (a.face.pos != b.face.pos) return a.face.pos < b.face.pos;
    } else if (a.face.level != b.face.level) {
      return a.face.level > b.face.level;
    }
    return a.id < b.id;
  });
  std::vector<CardFace> out;
  for (const auto& c : squad) {
    if (out.size() == 11) break;
    out.push_back(c.face);
  }
  return out;
}

void countResult(Standing& s, int goalsFor, int goalsAgainst) {
  ++s.played;
  s.goalsFor += goalsFor;
  s.goalsAgainst += goalsAgainst;
  if (goalsFor > goalsAgainst)
    ++s.won;
  else if (goalsFor == goalsAgainst)
    ++s.drawn;
  else
    ++s.lost;
}

std::vector<TableRow> leagueTable(const std::vector<ClubRecord>& clubs) {
  std::vector<TableRow> rows;
  rows.reserve(clubs.size());
  for (const auto& c : clubs) {
    const Standing& s = c.standing;
    rows.push_back({c.name, s.played, s.won, s.drawn, s.lost, s.goalsFor, s.goalsAgainst,
                    3 * s.won + s.drawn});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const TableRow& x, const TableRow& y) {
    if (x.points != y.points) return x.points > y.points;
    int dx = x.goalsFor - x.goalsAgainst, dy = y.goalsFor - y.goalsAgainst;
    if (dx != dy) return dx > dy;
    if (x.goalsFor != y.goalsFor) return x.goalsFor > y.goalsFor;
    return x.name < y.name;
  });
  return rows;
}

}  // namespace server
