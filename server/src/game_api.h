#pragma once

// The table of game endpoints: for each endpoint of the wire description
// one small handler that reads its typed query, asks the game service and
// writes the reply. The HTTPS front only finds the endpoint by name.

#include <optional>
#include <string>
#include <string_view>

#include "cartas/server/game_service.h"
#include "client_key.h"
#include "protocol/wire.h"
#include "query.h"
#include "squad_replies.h"
#include "throttle.h"

namespace server {

struct Reply {
  int status = 200;
  std::string body;
  // For the operator's counters: what a write did (a copy changes nothing).
  Outcome outcome = Outcome::kDone;
};

class Metrics;

// What an endpoint's handler works with.
struct Served {
  GameService& game;
  SquadReplies& squads;
};

class GameApi {
 public:
  GameApi(GameService& service, std::string_view accessValue, ClientThrottle::Limits limits = {})
      : service_(service), access_(accessValue), throttle_(limits) {}

  static bool isEndpoint(std::string_view name) { return protocol::find(name) != nullptr; }
  // `endpoint` is the file name without ".php"; `query` the raw query
  // string; `client` where the request came from.
  Reply handle(std::string_view endpoint, std::string_view query, const ClientKey& client);
  // The reply when it needs no commit to wait for: every read-only endpoint,
  // and a writing one whose request a read answers (a login that finds its
  // account as it is). nullopt: the request must go to handle().
  std::optional<Reply> handleWithoutWaiting(std::string_view endpoint, std::string_view query,
                                            const ClientKey& client);
  // Set once, before the first request; nullptr keeps no counts.
  void setMetrics(Metrics* metrics) { metrics_ = metrics; }

 private:
  GameService& service_;
  AccessCheck access_;
  ClientThrottle throttle_;
  SquadReplies squads_;
  Metrics* metrics_ = nullptr;
  std::optional<Reply> serve(std::string_view endpoint, std::string_view query,
                             const ClientKey& client, bool readOnly);
  void count(const protocol::Endpoint& e, const Reply& reply);
};

}  // namespace server
