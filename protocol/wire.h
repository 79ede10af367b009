#pragma once

// The game's wire, described once: the thirteen endpoints, the query keys
// each takes after "valid" (in the order the client sends them, with each
// value's kind and the range the server accepts) and the layout of each
// reply. The client builds its requests and reads its replies from this
// table; the server parses its queries and writes its replies from it. No
// platform, network or database code belongs here.

#include <cstdint>
#include <span>
#include <string_view>

namespace protocol {

enum class Kind {
  Id,  // a text of decimal digits, not all zeros, never read as a number; min/max bound its length
  Number,  // a plain whole decimal (digits only) from min to max
  Text,    // any text; max bounds its length in bytes
};

struct Key {
  std::string_view name;
  Kind kind;
  std::int64_t min = 0;
  std::int64_t max = 0;
  // Sent once per listed card, as the name followed by the card's number
  // from 1 (c1, e1, c2, e2, ...), all cards before the keys that follow.
  bool perCard = false;
};

// How a reply is read.
enum class Form {
  Ignored,         // only a successful completion counts (the server answers "1|")
  Fixed,           // `records` records of the layout; whatever follows is not read
  ListUntilEmpty,  // records until the reply is used up
  ListUntilFin,    // records until what remains is exactly "fin"
};

struct Field {
  std::string_view name;
  Kind kind;
};

struct Endpoint {
  std::string_view name;  // the file name in the address, without ".php"
  bool writes;            // changes the game's state (reads never do)
  std::span<const Key> keys;
  std::string_view countKey;  // with perCard keys: the key that holds how many cards
  Form form;
  std::span<const Field> record;
  int records;  // Fixed: how many records; lists: 0
};

inline constexpr std::string_view kFin = "fin";

// Ranges the server accepts.
inline constexpr std::int64_t kMaxCoins = 1'000'000'000'000;  // a trillion coins is plenty
inline constexpr std::int64_t kMaxExp = 1'000'000'000;
inline constexpr std::int64_t kMaxCards = 300;
inline constexpr std::int64_t kMaxNameBytes = 256;

namespace keys {
inline constexpr Key kPlayer{"idJugador", Kind::Id, 1, 20};
inline constexpr Key player[] = {kPlayer};
inline constexpr Key social[] = {kPlayer, {"idJugadorFB", Kind::Id, 1, 20}};
inline constexpr Key match[] = {{"idPartido", Kind::Id, 1, 18}};
inline constexpr Key result[] = {kPlayer,
                                 {"g1", Kind::Number, 0, 99},
                                 {"g2", Kind::Number, 0, 99},
                                 {"exp", Kind::Number, 0, kMaxExp},
                                 {"resul", Kind::Number, 0, 2},
                                 {"nivel", Kind::Number, 0, 1'000'000},
                                 {"dinero", Kind::Number, 0, kMaxCoins},
                                 {"aumento", Kind::Number, 0, 1}};
inline constexpr Key squad[] = {kPlayer,
                                // A card id; 0 (what a client sends for a card it lost
                                // track of) names no card and is ignored.
                                {"c", Kind::Number, 0, 999'999'999'999'999'999, true},
                                {"e", Kind::Number, 0, 1, true},
                                {"dinero", Kind::Number, 0, kMaxCoins},
                                {"total", Kind::Number, 0, kMaxCards}};
inline constexpr Key chest[] = {kPlayer,
                                {"max", Kind::Number, 1, 99},
                                {"min", Kind::Number, 1, 99},
                                {"precio", Kind::Number, 0, kMaxCoins}};
inline constexpr Key shirt[] = {kPlayer,
                                {"d1", Kind::Number, 0, 26},
                                {"c1", Kind::Number, 0, 24},
                                {"c2", Kind::Number, 0, 24},
                                {"nombre", Kind::Text, 0, kMaxNameBytes}};
}  // namespace keys

namespace records {
inline constexpr Field done[] = {{"hecho", Kind::Number}};
inline constexpr Field identity[] = {{"d1", Kind::Number},  {"c1", Kind::Number},
                                     {"c2", Kind::Number},  {"nivel", Kind::Number},
                                     {"exp", Kind::Number}, {"dinero", Kind::Number}};
// Both clubs (the player's, then the rival's), then the player's totals and the match.
inline constexpr Field match[] = {
    {"nombre", Kind::Text},  {"nivel", Kind::Number}, {"d1", Kind::Number},
    {"c1", Kind::Number},    {"c2", Kind::Number},    {"nombre", Kind::Text},
    {"nivel", Kind::Number}, {"d1", Kind::Number},    {"c1", Kind::Number},
    {"c2", Kind::Number},    {"exp", Kind::Number},   {"dinero", Kind::Number},
    {"idPartido", Kind::Id}};
// One card of a lineup: the player's eleven, then the rival's.
inline constexpr Field matchCard[] = {{"nivel", Kind::Number},
                                      {"forma", Kind::Number},
                                      {"nombre", Kind::Text},
                                      {"pos", Kind::Number},
                                      {"clima", Kind::Number}};
inline constexpr Field squadCard[] = {{"iden", Kind::Id},       {"estado", Kind::Number},
                                      {"nivel", Kind::Number},  {"forma", Kind::Number},
                                      {"nombre", Kind::Text},   {"pos", Kind::Number},
                                      {"precio", Kind::Number}, {"clima", Kind::Number}};
inline constexpr Field chestCard[] = {{"nivel", Kind::Number},
                                      {"forma", Kind::Number},
                                      {"nombre", Kind::Text},
                                      {"pos", Kind::Number},
                                      {"clima", Kind::Number}};
inline constexpr Field shirt[] = {
    {"nombre", Kind::Text}, {"d1", Kind::Number}, {"c1", Kind::Number}, {"c2", Kind::Number}};
inline constexpr Field tableRow[] = {
    {"nombre", Kind::Text}, {"pj", Kind::Number}, {"pg", Kind::Number}, {"pe", Kind::Number},
    {"pp", Kind::Number},   {"gf", Kind::Number}, {"gc", Kind::Number}, {"puntos", Kind::Number}};
// The home club, the away club, their goals, and the rival's shirt.
inline constexpr Field resultRow[] = {
    {"local", Kind::Text}, {"visitante", Kind::Text}, {"g1", Kind::Number}, {"g2", Kind::Number},
    {"d1", Kind::Number},  {"c1", Kind::Number},      {"c2", Kind::Number}};
}  // namespace records

inline constexpr Endpoint kEndpoints[] = {
    {"crearIdentidad", true, keys::player, {}, Form::Fixed, records::identity, 1},
    {"comprobarFacebook", true, keys::social, {}, Form::Ignored, records::done, 1},
    {"crearPartido", true, keys::player, {}, Form::Fixed, records::match, 1},
    {"descargarPartido2", false, keys::match, {}, Form::Fixed, records::matchCard, 22},
    {"finalizarPartido", true, keys::result, {}, Form::Ignored, records::done, 1},
    {"organizarMazo2", false, keys::player, {}, Form::ListUntilEmpty, records::squadCard, 0},
    {"guardarMazo", true, keys::squad, "total", Form::Ignored, records::done, 1},
    {"cofre2", true, keys::chest, {}, Form::Fixed, records::chestCard, 1},
    {"descargarCamiseta", false, keys::player, {}, Form::Fixed, records::shirt, 1},
    {"guardarCamiseta", true, keys::shirt, {}, Form::Ignored, records::done, 1},
    {"cartasClasificacion", false, keys::player, {}, Form::ListUntilEmpty, records::tableRow, 0},
    {"partidosCasa", false, keys::player, {}, Form::ListUntilFin, records::resultRow, 0},
    {"partidosFuera", false, keys::player, {}, Form::ListUntilFin, records::resultRow, 0},
};

// The endpoint of that name; nullptr for none.
constexpr const Endpoint* find(std::string_view name) {
  for (const auto& e : kEndpoints)
    if (e.name == name) return &e;
  return nullptr;
}

// The same at compile time: a name missing from the table does not build.
// Whether the wire has an endpoint of that name. A walk of its own, usable
// in constant expressions where a null test of find()'s pointer is not.
constexpr bool has(std::string_view name) {
  for (const auto& e : kEndpoints)
    if (e.name == name) return true;
  return false;
}

// Found by index rather than through find(): a pointer compared with null in
// a constant expression is refused once the sanitizers instrument it.
consteval const Endpoint& endpoint(std::string_view name) {
  for (const auto& e : kEndpoints)
    if (e.name == name) return e;
  throw "no such endpoint";
}

// The key of that name in the endpoint's list; nullptr for none.
constexpr const Key* findKey(const Endpoint& e, std::string_view name) {
  for (const auto& k : e.keys)
    if (k.name == name) return &k;
  return nullptr;
}

// Whether a (decoded) value is one the server accepts for the key. Numbers
// are digits only: no sign, no point, no exponent, no spaces.
constexpr bool acceptable(const Key& k, std::string_view v) {
  if (k.kind == Kind::Text) return static_cast<std::int64_t>(v.size()) <= k.max;
  if (v.empty()) return false;
  for (char c : v)
    if (c < '0' || c > '9') return false;
  if (k.kind == Kind::Id) {
    auto n = static_cast<std::int64_t>(v.size());
    return n >= k.min && n <= k.max && v.find_first_not_of('0') != std::string_view::npos;
  }
  if (v.size() > 18) return false;
  std::int64_t n = 0;
  for (char c : v) n = n * 10 + (c - '0');
  return n >= k.min && n <= k.max;
}

// The value of an acceptable Number (or Id) text.
constexpr std::int64_t numberOf(std::string_view v) {
  std::int64_t n = 0;
  for (char c : v) n = n * 10 + (c - '0');
  return n;
}

}  // namespace protocol
