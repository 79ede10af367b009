#include "game_api.h"

#include "cartas/server/rules.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <set>
#include <stdexcept>

namespace server {
namespace {

constexpr std::size_t kMaxPairs = 2 * kSquadLimit + 8;
constexpr std::size_t kMaxNameBytes = 256;
constexpr std::size_t kNameCodePoints = 24;
constexpr std::int64_t kMaxCoins = 1'000'000'000'000;  // a trillion coins is plenty
constexpr std::int64_t kMaxExp = 1'000'000'000;

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool decode(std::string_view in, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '%') {
      if (i + 2 >= in.size()) return false;
      int hi = hexValue(in[i + 1]), lo = hexValue(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      out.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else if (c == '+') {
      out.push_back(' ');
    } else if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
      return false;  // must have been escaped
    } else {
      out.push_back(c);
    }
  }
  return true;
}

bool plainKey(std::string_view k) {
  if (k.empty() || k.size() > 32) return false;
  for (char c : k)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

struct BadRequest : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using Params = std::map<std::string, std::string>;

const std::string& need(const Params& q, const std::string& key) {
  auto it = q.find(key);
  if (it == q.end()) throw BadRequest("missing " + key);
  return it->second;
}

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Player ids are texts of digits, never numbers: "0123" and "123" differ.
std::string needId(const Params& q, const std::string& key) {
  const std::string& v = need(q, key);
  if (!allDigits(v) || v.size() > 20 || v.find_first_not_of('0') == std::string::npos)
    throw BadRequest("bad id " + key);
  return v;
}

std::int64_t needInt(const Params& q, const std::string& key, std::int64_t lo, std::int64_t hi) {
  const std::string& v = need(q, key);
  if (!allDigits(v) || v.size() > 18) throw BadRequest("bad number " + key);
  std::int64_t n = std::stoll(v);
  if (n < lo || n > hi) throw BadRequest("out of range " + key);
  return n;
}

void onlyKeys(const Params& q, std::initializer_list<const char*> keys) {
  std::size_t known = 0;
  for (const char* k : keys) known += q.count(k);
  if (known != q.size()) throw BadRequest("unexpected key");
}

std::string num(std::int64_t v) { return std::to_string(v); }

void field(std::string& out, std::string_view v) {
  out.append(v);
  out.push_back('|');
}
void field(std::string& out, std::int64_t v) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, end);
  out.push_back('|');
}

void clubFields(std::string& out, const ClubView& c) {
  field(out, c.name);
  field(out, c.level);
  field(out, c.shirt.design);
  field(out, c.shirt.color1);
  field(out, c.shirt.color2);
}

Reply ok(std::string body) { return Reply{200, std::move(body)}; }
Reply status(int code, const char* text) { return Reply{code, text}; }

Reply fromOutcome(Outcome o) {
  switch (o) {
    case Outcome::kDone:
    case Outcome::kRepeated:
      return ok("1|");
    case Outcome::kNoPlayer:
      return status(404, "unknown player\n");
    case Outcome::kRejected:
      break;
  }
  return status(409, "refused\n");
}

constexpr std::array<std::string_view, 13> kEndpoints = {
    "crearIdentidad", "comprobarFacebook", "crearPartido",  "descargarPartido2",
    "finalizarPartido", "organizarMazo2",  "guardarMazo",   "cofre2",
    "descargarCamiseta", "guardarCamiseta", "cartasClasificacion", "partidosCasa",
    "partidosFuera"};

}  // namespace

std::optional<Params> parseQuery(std::string_view raw) {
  Params out;
  if (raw.empty()) return out;
  std::string key, value;
  std::size_t pairs = 0;
  while (true) {
    std::size_t amp = raw.find('&');
    std::string_view part = raw.substr(0, amp);
    if (++pairs > kMaxPairs) return std::nullopt;
    std::size_t eq = part.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    if (!decode(part.substr(0, eq), key) || !plainKey(key)) return std::nullopt;
    if (!decode(part.substr(eq + 1), value)) return std::nullopt;
    if (!out.emplace(key, value).second) return std::nullopt;  // duplicated key
    if (amp == std::string_view::npos) break;
    raw.remove_prefix(amp + 1);
  }
  return out;
}

std::optional<std::string> cleanClubName(std::string_view s) {
  if (s.size() > kMaxNameBytes) return std::nullopt;
  std::string out;
  std::size_t points = 0;
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    std::uint32_t cp;
    std::size_t len;
    if (b < 0x80) cp = b, len = 1;
    else if ((b & 0xE0) == 0xC0) cp = b & 0x1F, len = 2;
    else if ((b & 0xF0) == 0xE0) cp = b & 0x0F, len = 3;
    else if ((b & 0xF8) == 0xF0) cp = b & 0x07, len = 4;
    else return std::nullopt;
    if (i + len > s.size()) return std::nullopt;
    for (std::size_t k = 1; k < len; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr std::uint32_t kMinForLen[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMinForLen[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return std::nullopt;  // overlong, out of range or a surrogate
    // Invisible format characters (bidirectional overrides, zero-width marks)
    // would let a name show other than it reads: refused with the controls.
    bool control = cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 ||
                   u_charType(static_cast<UChar32>(cp)) == U_FORMAT_CHAR;
    if (control || cp == '|') return std::nullopt;
    if (points < kNameCodePoints) out.append(s.substr(i, len));
    ++points;
    i += len;
  }
  return out;
}

AccessCheck::AccessCheck(std::string_view expected) : configured_(!expected.empty()) {
  SHA256(reinterpret_cast<const unsigned char*>(expected.data()), expected.size(),
         expected_.data());
}

bool AccessCheck::matches(std::string_view given) const {
  // Comparing digests keeps the time independent of both content and length.
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest;
  SHA256(reinterpret_cast<const unsigned char*>(given.data()), given.size(), digest.data());
  return CRYPTO_memcmp(digest.data(), expected_.data(), digest.size()) == 0 && configured_;
}

bool GameApi::isEndpoint(std::string_view name) {
  for (auto e : kEndpoints)
    if (e == name) return true;
  return false;
}

bool GameApi::isReadOnly(std::string_view name) {
  return name == "descargarPartido2" || name == "organizarMazo2" || name == "descargarCamiseta" ||
         name == "cartasClasificacion" || name == "partidosCasa" || name == "partidosFuera";
}

Reply GameApi::handle(std::string_view endpoint, std::string_view rawQuery) {
  auto parsed = parseQuery(rawQuery);
  if (!parsed) return status(400, "bad query\n");
  Params& q = *parsed;
  auto valid = q.find("valid");
  if (valid == q.end() || !access_.matches(valid->second))
    return status(403, "forbidden\n");
  q.erase(valid);

  try {
    std::string out;
    if (endpoint == "crearIdentidad") {
      onlyKeys(q, {"idJugador"});
      ClubView c = storage_.identity(needId(q, "idJugador"));
      field(out, c.shirt.design);
      field(out, c.shirt.color1);
      field(out, c.shirt.color2);
      field(out, c.level);
      field(out, c.exp);
      field(out, c.coins);
      return ok(out);
    }
    if (endpoint == "comprobarFacebook") {
      onlyKeys(q, {"idJugador", "idJugadorFB"});
      storage_.noteSocialLink(needId(q, "idJugador"), needId(q, "idJugadorFB"));
      return ok("1|");
    }
    if (endpoint == "crearPartido") {
      onlyKeys(q, {"idJugador"});
      MatchOutcome m = storage_.createMatch(needId(q, "idJugador"));
      if (m.outcome == Outcome::kNoPlayer || m.outcome == Outcome::kRejected)
        return fromOutcome(m.outcome);
      clubFields(out, m.match.player);
      clubFields(out, m.match.opponent);
      field(out, m.match.player.exp);
      field(out, m.match.player.coins);
      field(out, m.match.matchId);
      return ok(out);
    }
    if (endpoint == "descargarPartido2") {
      onlyKeys(q, {"idPartido"});
      auto cards = storage_.matchCards(needInt(q, "idPartido", 1, 999'999'999'999'999'999));
      if (!cards) return status(404, "unknown match\n");
      for (const auto& c : *cards) {
        field(out, c.level);
        field(out, c.form);
        field(out, c.name);
        field(out, c.pos);
        field(out, c.weather);
      }
      return ok(out);
    }
    if (endpoint == "finalizarPartido") {
      onlyKeys(q, {"idJugador", "g1", "g2", "exp", "resul", "nivel", "dinero", "aumento"});
      std::string id = needId(q, "idJugador");
      MatchResult r;
      r.goalsFor = static_cast<int>(needInt(q, "g1", 0, 99));
      r.goalsAgainst = static_cast<int>(needInt(q, "g2", 0, 99));
      r.exp = needInt(q, "exp", 0, kMaxExp);
      r.resultCode = static_cast<int>(needInt(q, "resul", 0, 2));
      // A club level starts at 1; a 0 (the client's default for a missing
      // value) is stored as 1 rather than refused, since a refused upload
      // would be resent for ever.
      r.level = std::max(1, static_cast<int>(needInt(q, "nivel", 0, 1'000'000)));
      r.coins = needInt(q, "dinero", 0, kMaxCoins);
      r.levelUp = static_cast<int>(needInt(q, "aumento", 0, 1));
      return fromOutcome(storage_.finishMatch(id, r));
    }
    if (endpoint == "organizarMazo2") {
      onlyKeys(q, {"idJugador"});
      auto cards = storage_.squad(needId(q, "idJugador"));
      if (!cards) return status(404, "unknown player\n");
      out.reserve(cards->size() * 48);
      for (const auto& c : *cards) {
        field(out, c.id);
        field(out, c.lineup ? 1 : 0);
        field(out, c.face.level);
        field(out, c.face.form);
        field(out, c.face.name);
        field(out, c.face.pos);
        field(out, c.face.price);
        field(out, c.face.weather);
      }
      return ok(out);
    }
    if (endpoint == "guardarMazo") {
      std::string id = needId(q, "idJugador");
      std::int64_t coins = needInt(q, "dinero", 0, kMaxCoins);
      auto total = needInt(q, "total", 0, kSquadLimit);
      if (q.size() != 3 + 2 * static_cast<std::size_t>(total)) throw BadRequest("keys");
      std::vector<SquadEntry> entries;
      std::set<std::int64_t> seen;
      for (std::int64_t n = 1; n <= total; ++n) {
        SquadEntry e;
        e.cardId = needInt(q, "c" + num(n), 0, 999'999'999'999'999'999);
        e.lineup = needInt(q, "e" + num(n), 0, 1) == 1;
        if (!seen.insert(e.cardId).second) throw BadRequest("card listed twice");
        entries.push_back(e);
      }
      return fromOutcome(storage_.saveSquad(id, entries, coins));
    }
    if (endpoint == "cofre2") {
      onlyKeys(q, {"idJugador", "max", "min", "precio"});
      std::string id = needId(q, "idJugador");
      int hi = static_cast<int>(needInt(q, "max", 1, 99));
      int lo = static_cast<int>(needInt(q, "min", 1, 99));
      if (lo > hi) throw BadRequest("min above max");
      ChestOutcome c = storage_.buyChest(id, lo, hi, needInt(q, "precio", 0, kMaxCoins));
      if (c.outcome == Outcome::kNoPlayer || c.outcome == Outcome::kRejected)
        return fromOutcome(c.outcome);
      field(out, c.card.level);
      field(out, c.card.form);
      field(out, c.card.name);
      field(out, c.card.pos);
      field(out, c.card.weather);
      return ok(out);
    }
    if (endpoint == "descargarCamiseta") {
      onlyKeys(q, {"idJugador"});
      auto c = storage_.club(needId(q, "idJugador"));
      if (!c) return status(404, "unknown player\n");
      field(out, c->name);
      field(out, c->shirt.design);
      field(out, c->shirt.color1);
      field(out, c->shirt.color2);
      return ok(out);
    }
    if (endpoint == "guardarCamiseta") {
      onlyKeys(q, {"idJugador", "d1", "c1", "c2", "nombre"});
      std::string id = needId(q, "idJugador");
      Shirt s{static_cast<int>(needInt(q, "d1", 0, 26)), static_cast<int>(needInt(q, "c1", 0, 24)),
              static_cast<int>(needInt(q, "c2", 0, 24))};
      auto name = cleanClubName(need(q, "nombre"));
      if (!name) throw BadRequest("bad name");
      return fromOutcome(storage_.saveShirt(id, s, *name));
    }
    if (endpoint == "cartasClasificacion") {
      onlyKeys(q, {"idJugador"});
      auto rows = storage_.table(needId(q, "idJugador"));
      if (!rows) return status(404, "unknown player\n");
      for (const auto& r : *rows) {
        field(out, r.name);
        field(out, r.played);
        field(out, r.won);
        field(out, r.drawn);
        field(out, r.lost);
        field(out, r.goalsFor);
        field(out, r.goalsAgainst);
        field(out, r.points);
      }
      return ok(out);
    }
    if (endpoint == "partidosCasa" || endpoint == "partidosFuera") {
      onlyKeys(q, {"idJugador"});
      auto rows = storage_.results(needId(q, "idJugador"), endpoint == "partidosCasa");
      if (!rows) return status(404, "unknown player\n");
      for (const auto& r : *rows) {
        field(out, r.firstName);
        field(out, r.secondName);
        field(out, r.firstGoals);
        field(out, r.secondGoals);
        field(out, r.rivalShirt.design);
        field(out, r.rivalShirt.color1);
        field(out, r.rivalShirt.color2);
      }
      out += "fin";
      return ok(out);
    }
    return status(404, "no such endpoint\n");
  } catch (const BadRequest&) {
    return status(400, "bad request\n");
  }
}

}  // namespace server
