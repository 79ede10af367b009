#include "query.h"

#include <charconv>

#include <unicode/uchar.h>

#include <string>

namespace server {
namespace {

using Params = std::map<std::string, std::string>;

constexpr std::size_t kMaxPairs = 2 * protocol::kMaxCards + 8;
constexpr std::size_t kNameCodePoints = 24;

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
  if (s.size() > static_cast<std::size_t>(protocol::kMaxNameBytes)) return std::nullopt;
  std::string out;
  std::size_t points = 0;
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    std::uint32_t cp;
    std::size_t len;
    if (b < 0x80)
      cp = b, len = 1;
    else if ((b & 0xE0) == 0xC0)
      cp = b & 0x1F, len = 2;
    else if ((b & 0xF0) == 0xE0)
      cp = b & 0x0F, len = 3;
    else if ((b & 0xF8) == 0xF0)
      cp = b & 0x07, len = 4;
    else
      return std::nullopt;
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

bool AccessCheck::matches(std::string_view given) const {
  // Every byte given is compared, whatever it holds and however long the
  // configured value is, so the time depends only on the length given, which
  // the client knows already. (A digest of each given value did the same, but
  // OpenSSL looks its algorithm up on every call, under a lock all threads share.)
  if (expected_.empty()) return false;
  unsigned diff = given.size() != expected_.size() ? 1 : 0;
  for (std::size_t i = 0; i < given.size(); ++i)
    diff |= static_cast<unsigned char>(given[i] ^ expected_[i % expected_.size()]);
  return diff == 0;
}

TypedQuery::TypedQuery(const protocol::Endpoint& e, std::map<std::string, std::string> params)
    : endpoint_(e), params_(std::move(params)) {
  if (!e.countKey.empty()) {
    const protocol::Key* count = protocol::findKey(e, e.countKey);
    auto it = params_.find(std::string(e.countKey));
    if (!count || it == params_.end() || !protocol::acceptable(*count, it->second))
      throw BadRequest("bad count");
    cards_ = static_cast<std::size_t>(protocol::numberOf(it->second));
  }
  std::size_t expected = 0;
  for (const auto& k : e.keys) {
    std::size_t copies = k.perCard ? cards_ : 1;
    for (std::size_t n = 1; n <= copies; ++n) {
      std::string name = k.perCard ? std::string(k.name) + std::to_string(n) : std::string(k.name);
      auto it = params_.find(name);
      if (it == params_.end()) throw BadRequest("missing " + name);
      if (!protocol::acceptable(k, it->second)) throw BadRequest("bad value for " + name);
      ++expected;
    }
  }
  if (params_.size() != expected) throw BadRequest("unexpected key");
}

const std::string& TypedQuery::value(std::string_view key, protocol::Kind kind) const {
  const protocol::Key* k = protocol::findKey(endpoint_, key);
  if (!k || k->kind != kind || k->perCard) throw std::logic_error("no such key in the wire table");
  return params_.at(std::string(key));
}

std::int64_t TypedQuery::number(std::string_view key) const {
  return protocol::numberOf(value(key, protocol::Kind::Number));
}

std::int64_t TypedQuery::cardNumber(std::string_view key, std::size_t n) const {
  const protocol::Key* k = protocol::findKey(endpoint_, key);
  if (!k || k->kind != protocol::Kind::Number || !k->perCard || n < 1 || n > cards_)
    throw std::logic_error("no such per-card key in the wire table");
  return protocol::numberOf(params_.at(std::string(key) + std::to_string(n)));
}

// Every field is checked against the wire layout; the reply writer runs for
// each of a squad's 136 fields, so the check stays a few compares.
void ReplyWriter::expect(std::string_view name, protocol::Kind kind) {
  const auto& layout = endpoint_.record;
  const protocol::Field& f = layout[slot_];
  // Names are checked in the first record only: every record of a list is
  // written by the same lines of its handler, and comparing every name of a
  // long list showed in the squad read's profile.
  if (f.kind != kind || (fields_ < layout.size() && f.name != name))
    throw std::logic_error("reply field out of the wire layout: " + std::string(name));
  if (++slot_ == layout.size()) slot_ = 0;
  ++fields_;
}

void ReplyWriter::put(std::string_view name, protocol::Kind kind, std::string_view value) {
  expect(name, kind);
  for (char c : value)
    if (c == '|' || c == '\r' || c == '\n')
      throw std::logic_error("a stored text would forge a reply field");
  out_.append(value);
  out_.push_back('|');
}

// Digits and a sign only: nothing to check in the value.
void ReplyWriter::putNumber(std::string_view name, protocol::Kind kind, std::int64_t value) {
  expect(name, kind);
  char text[24];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  out_.append(text, static_cast<std::size_t>(end - text));
  out_.push_back('|');
}

ReplyWriter& ReplyWriter::text(std::string_view name, std::string_view value) {
  put(name, protocol::Kind::Text, value);
  return *this;
}
ReplyWriter& ReplyWriter::number(std::string_view name, std::int64_t value) {
  putNumber(name, protocol::Kind::Number, value);
  return *this;
}
ReplyWriter& ReplyWriter::id(std::string_view name, std::string_view value) {
  put(name, protocol::Kind::Id, value);
  return *this;
}
ReplyWriter& ReplyWriter::id(std::string_view name, std::int64_t value) {
  putNumber(name, protocol::Kind::Id, value);
  return *this;
}

std::string ReplyWriter::finish() {
  const std::size_t size = endpoint_.record.size();
  if (fields_ % size != 0) throw std::logic_error("reply ends inside a record");
  bool fixed = endpoint_.form == protocol::Form::Fixed || endpoint_.form == protocol::Form::Ignored;
  if (fixed && fields_ != size * static_cast<std::size_t>(endpoint_.records))
    throw std::logic_error("fixed reply of the wrong length");
  if (endpoint_.form == protocol::Form::ListUntilFin) out_.append(protocol::kFin);
  return std::move(out_);
}

}  // namespace server
