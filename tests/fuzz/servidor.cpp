// The server's request handling behind the HTTPS front, fed whatever a
// client might send: the first byte picks the endpoint (its row in the wire
// description), the second whether the right access value leads the query,
// the rest is the raw query string. It runs against a real SQLite file that
// holds a few accounts, a match and a result, so ids in the seeds name real
// rows. Any reply is fine but a server error: an exception escaping the
// endpoint table, or a reply that could forge a record.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "cartas/server/game_service.h"
#include "cartas/server/sqlite_storage.h"
#include "protocol/wire.h"
#include "server/src/game_api.h"

namespace {

struct World {
  World() {
    const char* tmp = std::getenv("TMPDIR");
    dir = std::filesystem::path(tmp ? tmp : "/tmp") / ("cartas-fuzz-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    store = server::openSqliteStorage((dir / "fuzz.db").string());
    game = std::make_unique<server::GameService>(*store, rules);
    // The throttle is off: a fuzzer is one address naming unknown ids all day.
    server::ClientThrottle::Limits open;
    open.unknownIdsPerMinute = 0;
    open.newAccountsPerHour = 0;
    api = std::make_unique<server::GameApi>(*game, "kAlt0", open);
    for (const char* id : {"12345678901", "1234567890123456", "55555555555"}) game->identity(id);
    auto m = game->createMatch("12345678901");
    game->finishMatch("12345678901", {2, 1, 50, 0, 1, 10100, 0});
    game->createMatch("55555555555");
    (void)m;
  }
  ~World() {
    api.reset();
    game.reset();
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
  server::Rules rules{11};
  std::unique_ptr<server::Storage> store;
  std::unique_ptr<server::GameService> game;
  std::unique_ptr<server::GameApi> api;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  if (size < 2) return 0;
  const auto& endpoint = protocol::kEndpoints[data[0] % std::size(protocol::kEndpoints)];
  std::string query(reinterpret_cast<const char*>(data) + 2, size - 2);
  if (data[1] & 1) query = "valid=kAlt0&" + query;
  server::ClientKey client{};
  client[0] = 127;
  client[3] = data[1];
  server::Reply r = world.api->handle(endpoint.name, query, client);
  switch (r.status) {
    case 200:
    case 400:
    case 403:
    case 404:
    case 409:
    case 429:
      break;
    default:
      std::abort();
  }
  // A stored text never carries a line break into a reply.
  if (r.status == 200 && r.body.find_first_of("\r\n") != std::string::npos) std::abort();
  return 0;
}
