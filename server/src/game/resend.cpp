#include "cartas/server/resend.h"

#include <charconv>

namespace server::resend {
namespace {

std::int64_t coinsOf(const std::string& text) {
  std::int64_t v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

const WriteRecord* lastWith(const std::vector<WriteRecord>& kept, std::string_view kind,
                            const std::string& request) {
  for (auto it = kept.rbegin(); it != kept.rend(); ++it)
    if (it->kind == kind && it->request == request) return &*it;
  return nullptr;
}

}  // namespace

std::string coinsText(std::int64_t coins) { return std::to_string(coins); }

std::optional<WriteRecord> chestCopied(const std::vector<WriteRecord>& kept,
                                       const std::string& request, std::int64_t balance,
                                       std::int64_t coinsNow) {
  const WriteRecord* same = lastWith(kept, kChest, request);
  if (!same) return std::nullopt;
  // Nothing applied since: whatever the price, this is the same purchase.
  if (same == &kept.back()) return *same;
  // Coins came back (a match, a sale) to where a second purchase of the same
  // chest at the same price starts: treat it as one. Were it a late copy,
  // the player pays the chest's price for a card, so loses nothing.
  std::int64_t price = coinsOf(same->before) - coinsOf(same->after);
  if (price > 0 && coinsNow - balance == price) return std::nullopt;
  return *same;
}

bool squadIsCopy(const std::vector<WriteRecord>& kept, const std::string& request,
                 std::int64_t coins, const SquadNow& now) {
  const WriteRecord* same = lastWith(kept, kSquad, request);
  if (!same) return false;
  if (same == &kept.back()) return true;  // nothing since: applying again would change nothing
  // A later write came between. A save made from the account as it stands
  // is a sale from it; a late copy is not (a chest, a result or another
  // save since would have to cancel out exactly). When it does read as a
  // sale it is applied: cards it leaves out are paid at their price.
  bool readsAsSale = now.listsOnlyOwnedCards && coins == now.coins + now.priceOfCardsLeftOut;
  return !readsAsSale;
}

bool resultIsCopy(const std::vector<WriteRecord>& kept, const std::string& request) {
  return lastWith(kept, kResult, request) != nullptr;
}

}  // namespace server::resend
