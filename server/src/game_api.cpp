/*
 * Turns an endpoint name and a raw query into a status and a body, by way of one table of handler
 * functions. serve() is the path they share: it finds the table row, parses the query, checks the
 * access value and the throttle, then builds the typed query and calls the handler. Handlers
 * report a refused action through an Outcome and a malformed request by throwing BadRequest, which
 * serve() turns into a 400. Network threads and worker threads can be inside serve() at the same
 * time, so handlers keep their state in locals and in what Served lends them.
 */
#include "game_api.h"

#include "metrics.h"

#include <algorithm>
#include <set>

namespace server {
namespace {

using protocol::endpoint;

Reply ok(std::string body) { return Reply{200, std::move(body)}; }
Reply status(int code, const char* text) { return Reply{code, text}; }
Reply noPlayer() { return status(404, "unknown player\n"); }
Reply tooMany() { return status(429, "too many requests, try again later\n"); }

// A repeated request gets the same body as the first one, so a client that sends again after a
// lost reply sees success. The outcome travels beside the body for count(), which tells the two
// apart.
Reply done(const protocol::Endpoint& e, Outcome o) {
  switch (o) {
    case Outcome::kDone:
    case Outcome::kRepeated:
      return Reply{200, ReplyWriter(e).number("hecho", 1).finish(), o};
    case Outcome::kNoPlayer:
      return noPlayer();
    case Outcome::kRejected:
      break;
  }
  return status(409, "refused\n");
}

// match() calls this twice on one writer, so both clubs use the same field names and only their
// order, player first, tells them apart.
void club(ReplyWriter& w, const ClubView& c) {
  w.text("nombre", c.name)
      .number("nivel", c.level)
      .number("d1", c.shirt.design)
      .number("c1", c.shirt.color1)
      .number("c2", c.shirt.color2);
}

// Bound by reference because serve() recognises this endpoint by comparing addresses; a copy of
// the Endpoint would not match.
constexpr auto& kIdentity = endpoint("crearIdentidad");
// Shared by identity() and knownIdentity(), so a login reads the same whether a plain read or the
// full path answered it.
Reply identityReply(const ClubView& c) {
  return ok(ReplyWriter(kIdentity)
                .number("d1", c.shirt.design)
                .number("c1", c.shirt.color1)
                .number("c2", c.shirt.color2)
                .number("nivel", c.level)
                .number("exp", c.exp)
                .number("dinero", c.coins)
                .finish());
}
Reply identity(Served& s, const TypedQuery& q) {
  return identityReply(s.game.identity(q.id("idJugador")));
}
std::optional<Reply> knownIdentity(Served& s, const TypedQuery& q) {
  auto c = s.game.knownIdentity(q.id("idJugador"));
  if (!c) return std::nullopt;
  return identityReply(*c);
}

constexpr auto& kSocial = endpoint("comprobarFacebook");
Reply social(Served& s, const TypedQuery& q) {
  // The reply below does not depend on this call: short of an exception, the client gets a 200.
  s.game.noteSocialLink(q.id("idJugador"), q.id("idJugadorFB"));
  return done(kSocial, Outcome::kDone);
}

constexpr auto& kMatch = endpoint("crearPartido");
Reply match(Served& s, const TypedQuery& q) {
  MatchOutcome m = s.game.createMatch(q.id("idJugador"));
  // On these two outcomes the match is not read. A repeated request passes on and gets the whole
  // match again, not just the short confirmation.
  if (m.outcome == Outcome::kNoPlayer || m.outcome == Outcome::kRejected)
    return done(kMatch, m.outcome);
  ReplyWriter w(kMatch);
  club(w, m.match.player);
  club(w, m.match.opponent);
  w.number("exp", m.match.player.exp)
      .number("dinero", m.match.player.coins)
      .id("idPartido", m.match.matchId);
  return Reply{200, w.finish(), m.outcome};
}

constexpr auto& kMatchCards = endpoint("descargarPartido2");
Reply matchCards(Served& s, const TypedQuery& q) {
  auto cards = s.game.matchCards(protocol::numberOf(q.id("idPartido")));
  // This 404 counts against the client in serve() just as an unknown player does.
  if (!cards) return status(404, "unknown match\n");
  ReplyWriter w(kMatchCards);
  for (const auto& c : *cards)
    w.number("nivel", c.level)
        .number("forma", c.form)
        .text("nombre", c.name)
        .number("pos", c.pos)
        .number("clima", c.weather);
  return ok(w.finish());
}

constexpr auto& kResult = endpoint("finalizarPartido");
Reply result(Served& s, const TypedQuery& q) {
  MatchResult r;
  r.goalsFor = static_cast<int>(q.number("g1"));
  r.goalsAgainst = static_cast<int>(q.number("g2"));
  r.exp = q.number("exp");
  r.resultCode = static_cast<int>(q.number("resul"));
  r.level = static_cast<int>(q.number("nivel"));
  r.coins = q.number("dinero");
  r.levelUp = static_cast<int>(q.number("aumento"));
  return done(kResult, s.game.finishMatch(q.id("idJugador"), r));
}

constexpr auto& kSquad = endpoint("organizarMazo2");
// 64 bytes a card leaves room above the longest usual card: a squad of 17 asks for 17 * 64 = 1088
// bytes plus the size of kFin.
std::string squadBody(const std::vector<CardRecord>& cards) {
  // A card's eight fields take 30 to 60 bytes.
  ReplyWriter w(kSquad, cards.size() * 64 + protocol::kFin.size());
  for (const auto& c : cards)
    w.id("iden", c.id)
        .number("estado", c.lineup ? 1 : 0)
        .number("nivel", c.face.level)
        .number("forma", c.face.form)
        .text("nombre", c.face.name)
        .number("pos", c.face.pos)
        .number("precio", c.face.price)
        .number("clima", c.face.weather);
  return w.finish();
}
Reply squad(Served& s, const TypedQuery& q) {
  const std::string& player = q.id("idJugador");
  Squad cards = s.game.squad(player);
  if (!cards) return noPlayer();
  // squadBody is passed as a function, not called here, which leaves the building of the body to
  // the SquadReplies object that GameApi keeps between requests.
  return ok(s.squads.body(player, cards, squadBody));
}

constexpr auto& kSaveSquad = endpoint("guardarMazo");
Reply saveSquad(Served& s, const TypedQuery& q) {
  std::vector<SquadEntry> entries;
  std::set<std::int64_t> seen;
  // Cards are numbered from 1, hence the <= in the loop. An "e" value other than 1 puts the card
  // outside the lineup.
  for (std::size_t n = 1; n <= q.cards(); ++n) {
    SquadEntry e{q.cardNumber("c", n), q.cardNumber("e", n) == 1};
    // Throwing here refuses the whole request before the service sees any entry: cards 7, 9, 7
    // stop at the third and nothing is saved.
    if (!seen.insert(e.cardId).second) throw BadRequest("card listed twice");
    entries.push_back(e);
  }
  return done(kSaveSquad, s.game.saveSquad(q.id("idJugador"), entries, q.number("dinero")));
}

constexpr auto& kChest = endpoint("cofre2");
Reply chest(Served& s, const TypedQuery& q) {
  int hi = static_cast<int>(q.number("max")), lo = static_cast<int>(q.number("min"));
  // Equal bounds are allowed and fix the level: min 5 and max 5 can only give 5. Reversed bounds
  // must not reach a uniform draw, whose behaviour is undefined for them.
  if (lo > hi) throw BadRequest("min above max");
  ChestOutcome c = s.game.buyChest(q.id("idJugador"), lo, hi, q.number("precio"));
  if (c.outcome == Outcome::kNoPlayer || c.outcome == Outcome::kRejected)
    return done(kChest, c.outcome);
  return Reply{200,
               ReplyWriter(kChest)
                   .number("nivel", c.card.level)
                   .number("forma", c.card.form)
                   .text("nombre", c.card.name)
                   .number("pos", c.card.pos)
                   .number("clima", c.card.weather)
                   .finish(),
               c.outcome};
}

constexpr auto& kShirt = endpoint("descargarCamiseta");
Reply shirt(Served& s, const TypedQuery& q) {
  auto c = s.game.club(q.id("idJugador"));
  if (!c) return noPlayer();
  return ok(ReplyWriter(kShirt)
                .text("nombre", c->name)
                .number("d1", c->shirt.design)
                .number("c1", c->shirt.color1)
                .number("c2", c->shirt.color2)
                .finish());
}

constexpr auto& kSaveShirt = endpoint("guardarCamiseta");
Reply saveShirt(Served& s, const TypedQuery& q) {
  Shirt shirt{static_cast<int>(q.number("d1")), static_cast<int>(q.number("c1")),
              static_cast<int>(q.number("c2"))};
  // The service receives the name as cleanClubName returns it, not the raw text; no result means a
  // 400 and the shirt is not saved either.
  auto name = cleanClubName(q.text("nombre"));
  if (!name) throw BadRequest("bad name");
  return done(kSaveShirt, s.game.saveShirt(q.id("idJugador"), shirt, *name));
}

constexpr auto& kTable = endpoint("cartasClasificacion");
Reply table(Served& s, const TypedQuery& q) {
  auto rows = s.game.table(q.id("idJugador"));
  if (!rows) return noPlayer();
  ReplyWriter w(kTable);
  for (const auto& r : *rows)
    w.text("nombre", r.name)
        .number("pj", r.played)
        .number("pg", r.won)
        .number("pe", r.drawn)
        .number("pp", r.lost)
        .number("gf", r.goalsFor)
        .number("gc", r.goalsAgainst)
        .number("puntos", r.points);
  return ok(w.finish());
}

// No rows object means an unknown player and a 404, while a player with an empty list gets a 200
// with no result fields.
Reply resultList(Served& s, const TypedQuery& q, const protocol::Endpoint& e, bool home) {
  auto rows = s.game.results(q.id("idJugador"), home);
  if (!rows) return noPlayer();
  ReplyWriter w(e);
  for (const auto& r : *rows)
    w.text("local", r.firstName)
        .text("visitante", r.secondName)
        .number("g1", r.firstGoals)
        .number("g2", r.secondGoals)
        .number("d1", r.rivalShirt.design)
        .number("c1", r.rivalShirt.color1)
        .number("c2", r.rivalShirt.color2);
  return ok(w.finish());
}

constexpr auto& kHome = endpoint("partidosCasa");
Reply homeResults(Served& s, const TypedQuery& q) { return resultList(s, q, kHome, true); }
constexpr auto& kAway = endpoint("partidosFuera");
Reply awayResults(Served& s, const TypedQuery& q) { return resultList(s, q, kAway, false); }

struct Handler {
  const protocol::Endpoint& endpoint;
  Reply (*handle)(Served&, const TypedQuery&);
  // For a writing endpoint whose request often needs no write: the reply
  // when a read alone answers it, nullopt when it must go on to `handle`.
  std::optional<Reply> (*fromRead)(Served&, const TypedQuery&) = nullptr;
};

// Rows with two members leave fromRead null. For a writing endpoint that means
// handleWithoutWaiting() gives up at once and the request goes to handle().
constexpr Handler kHandlers[] = {
    {kIdentity, identity, knownIdentity},
    {kSocial, social},
    {kMatch, match},
    {kMatchCards, matchCards},
    {kResult, result},
    {kSquad, squad},
    {kSaveSquad, saveSquad},
    {kChest, chest},
    {kShirt, shirt},
    {kSaveShirt, saveShirt},
    {kTable, table},
    {kHome, homeResults},
    {kAway, awayResults},
};
// Compares the two counts, so adding an endpoint to the protocol table without a row here stops
// the build.
static_assert(std::size(kHandlers) == std::size(protocol::kEndpoints),
              "every endpoint of the wire has its handler");

}  // namespace

Reply GameApi::handle(std::string_view name, std::string_view rawQuery, const ClientKey& client) {
  // Dereferencing is valid because serve() returns nullopt only when readOnly is true.
  return *serve(name, rawQuery, client, false);
}

std::optional<Reply> GameApi::handleWithoutWaiting(std::string_view name, std::string_view rawQuery,
                                                   const ClientKey& client) {
  return serve(name, rawQuery, client, true);
}

std::optional<Reply> GameApi::serve(std::string_view name, std::string_view rawQuery,
                                    const ClientKey& client, bool readOnly) {
  const Handler* h = nullptr;
  for (const auto& candidate : kHandlers)
    if (candidate.endpoint.name == name) h = &candidate;
  if (!h) return status(404, "no such endpoint\n");
  bool fromRead = readOnly && h->endpoint.writes;
  // Leaves before any parsing or throttling, since handle() will run all of those checks itself.
  if (fromRead && !h->fromRead) return std::nullopt;
  auto parsed = parseQuery(rawQuery);
  if (!parsed) return status(400, "bad query\n");
  auto valid = parsed->find("valid");
  if (valid == parsed->end() || !access_.matches(valid->second)) return status(403, "forbidden\n");
  // Removed before the map moves into TypedQuery, so the handlers' query does not carry the access
  // value.
  parsed->erase(valid);
  if (throttle_.blocked(client)) {
    if (metrics_) metrics_->throttled(Metrics::Throttle::kUnknownIds);
    return tooMany();
  }
  // Covers both the TypedQuery constructor and the handlers. Other exceptions pass through to the
  // caller, which logs them and answers 500.
  try {
    TypedQuery q(h->endpoint, std::move(*parsed));
    Served served{service_, squads_};
    std::optional<Reply> reply;
    if (fromRead) {
      // Found as it is, an account spends no budget; a new one goes on to `handle`.
      reply = h->fromRead(served, q);
      // Returns ahead of the 404 and metrics steps below, so a request that goes on to handle() is
      // counted once, there.
      if (!reply) return std::nullopt;
    } else {
      // Only a new account spends the address's budget; finding one does not.
      if (&h->endpoint == &kIdentity && throttle_.limitsNewAccounts() &&
          !service_.club(q.id("idJugador")) && !throttle_.takeNewAccount(client)) {
        if (metrics_) metrics_->throttled(Metrics::Throttle::kNewAccounts);
        return tooMany();
      }
      reply = h->handle(served, q);
    }
    // Only a handler's 404 gets here; an unknown endpoint name returned earlier and does not count
    // towards blocking the client.
    if (reply->status == 404) throttle_.unknownId(client);
    if (metrics_) count(h->endpoint, *reply);
    return reply;
  } catch (const BadRequest&) {
    return status(400, "bad request\n");
  }
}

// Needs metrics_ set, which serve() checks before calling. The repeated case is tested first, so a
// match requested twice adds one created match and one recognised copy, not two matches.
void GameApi::count(const protocol::Endpoint& e, const Reply& reply) {
  if (reply.status != 200) return;
  if (reply.outcome == Outcome::kRepeated) {
    metrics_->copyRecognised(Metrics::endpointIndex(e.name));
  } else if (&e == &kMatch) {
    metrics_->matchCreated();
  } else if (&e == &kResult) {
    metrics_->resultRecorded();
  }
}

}  // namespace server
