#pragma once

// How a copy of a write is told from a new request. The client resends a
// request unchanged after a time-out, and a copy can arrive late, after
// other writes of the same player. The wire carries no request id, so each
// rule reads the writes applied to the account in the last minutes (what
// was asked, the coins before and after, when) and the account as it is
// now. Where the two readings cannot be told apart, each rule picks the one
// that loses the player nothing. server/README.md sets the rules out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cartas/server/storage.h"

namespace server::resend {

// How long, and how many, applied writes are kept per account. Copies come
// within a couple of minutes; the margin is generous.
constexpr std::int64_t kKeepMillis = 15 * 60 * 1000;
constexpr std::size_t kKeepAtMost = 64;

inline constexpr std::string_view kChest = "chest";
inline constexpr std::string_view kSquad = "squad";
inline constexpr std::string_view kResult = "result";

std::string coinsText(std::int64_t coins);

// A chest purchase asks for the level range and states the balance after
// paying. It copies the latest applied purchase with the same three values
// unless it reads as buying that chest again at the same price from the
// coins the account holds now. Returns the purchase it copies.
std::optional<WriteRecord> chestCopied(const std::vector<WriteRecord>& kept,
                                       const std::string& request, std::int64_t balance,
                                       std::int64_t coinsNow);

// A squad save lists cards with their flags and states the coins. It
// copies an applied save with the same values unless it reads as a sale
// from the account as it is now: every card it lists is still there and its
// coins are the coins now plus the prices of the cards it leaves out.
struct SquadNow {
  std::int64_t coins = 0;
  bool listsOnlyOwnedCards = true;
  std::int64_t priceOfCardsLeftOut = 0;
};
bool squadIsCopy(const std::vector<WriteRecord>& kept, const std::string& request,
                 std::int64_t coins, const SquadNow& now);

// Two real results never carry the same values: every match raises the
// level, or the experience at the same level. So a result with the values
// of an applied one is its copy, however late and whatever came between.
bool resultIsCopy(const std::vector<WriteRecord>& kept, const std::string& request);

}  // namespace server::resend
