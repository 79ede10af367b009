#pragma once

// Reading a game query and writing a game reply, both held to the wire
// description in protocol/wire.h.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "protocol/wire.h"

namespace server {

struct BadRequest : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Strict query parsing: every pair is key=value, keys are plain names, each
// key appears once, and percent escapes are two hex digits. Returns nullopt
// on any deviation.
std::optional<std::map<std::string, std::string>> parseQuery(std::string_view raw);

// Cleans a club name typed by a player: valid UTF-8 only, no '|', no control
// characters or line separators (those are refused, since they could forge a
// field of a reply), cut to a length the client can show.
std::optional<std::string> cleanClubName(std::string_view text);

// Compares a given access value with the configured one in time independent
// of where, and whether, they differ.
class AccessCheck {
 public:
  explicit AccessCheck(std::string_view expected) : expected_(expected) {}
  bool matches(std::string_view given) const;

 private:
  std::string expected_;  // empty: nothing matches
};

// A query held to its endpoint's keys: each key once, no other key, every
// value of its kind and within its range. Throws BadRequest otherwise.
class TypedQuery {
 public:
  TypedQuery(const protocol::Endpoint& endpoint, std::map<std::string, std::string> params);

  const std::string& id(std::string_view key) const { return value(key, protocol::Kind::Id); }
  const std::string& text(std::string_view key) const { return value(key, protocol::Kind::Text); }
  std::int64_t number(std::string_view key) const;
  // Per-card keys: how many cards, and card n's value (n from 1).
  std::size_t cards() const { return cards_; }
  std::int64_t cardNumber(std::string_view key, std::size_t n) const;

 private:
  const std::string& value(std::string_view key, protocol::Kind kind) const;
  const protocol::Endpoint& endpoint_;
  std::map<std::string, std::string> params_;
  std::size_t cards_ = 0;
};

// Writes a reply field by field in the layout's order; a field out of order,
// of the wrong kind, or a text that could forge a field is a fault of ours
// (std::logic_error).
class ReplyWriter {
 public:
  explicit ReplyWriter(const protocol::Endpoint& endpoint) : endpoint_(endpoint) {}
  // Room for a body of about this size, so that a long list is not copied as it grows.
  ReplyWriter(const protocol::Endpoint& endpoint, std::size_t expected) : endpoint_(endpoint) {
    out_.reserve(expected);
  }
  ReplyWriter& text(std::string_view name, std::string_view value);
  ReplyWriter& number(std::string_view name, std::int64_t value);
  ReplyWriter& id(std::string_view name, std::string_view value);
  ReplyWriter& id(std::string_view name, std::int64_t value);
  // The finished body; throws if a record is incomplete or a fixed reply short.
  std::string finish();

 private:
  void expect(std::string_view name, protocol::Kind kind);
  void put(std::string_view name, protocol::Kind kind, std::string_view value);
  void putNumber(std::string_view name, protocol::Kind kind, std::int64_t value);
  const protocol::Endpoint& endpoint_;
  std::string out_;
  std::size_t fields_ = 0;
  std::size_t slot_ = 0;  // fields_ within the record
};

}  // namespace server
