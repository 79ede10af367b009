// What an operator sees beside the game: readiness that drains before a
// stop, and log lines a shipper can read without ever holding the query.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <regex>
#include <thread>

#include "support.h"

using namespace testing_server;

namespace {

Client admin(TestServer& s) { return Client(s.server().adminPort(), "", true); }

TEST(Readiness, ReadyWhileServingAndDrainingThroughAStop) {
  TestServer s(false, [](server::ServerOptions& o) {
    o.adminPort = 0;
    o.drainTime = std::chrono::milliseconds(1500);
  });
  ASSERT_NE(s.server().adminPort(), 0);
  EXPECT_EQ(admin(s).get("/readyz").status, 200);
  EXPECT_EQ(s.client().get("/readyz").status, 200);
  EXPECT_EQ(s.client().get("/healthz").status, 200);

  std::thread stopper([&] { s.server().stop(); });
  // From the moment the stop begins, both listeners say "not ready" while
  // players are still served, so a balancer moves them before the close.
  int adminStatus = 0;
  for (int i = 0; i < 200 && adminStatus != 503; ++i) {
    adminStatus = admin(s).get("/readyz").status;
    if (adminStatus != 503) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(adminStatus, 503);
  EXPECT_EQ(s.client().get("/readyz").status, 503);
  EXPECT_EQ(s.client().get("/healthz").status, 200);
  auto id = newPlayerId();
  EXPECT_EQ(s.call("crearIdentidad", "idJugador=" + id).status, 200);
  stopper.join();
  EXPECT_ANY_THROW(s.client().get("/healthz")) << "the listener is closed after the drain";
}

TEST(Readiness, NoAdminListenerUnlessAsked) {
  TestServer s;
  EXPECT_EQ(s.server().adminPort(), 0);
  // The players' port never serves the operator's pages.
  EXPECT_EQ(s.client().get("/metrics").status, 404);
}

TEST(Metrics, CountsRequestsByEndpointAndStatusOnTheAdminPortOnly) {
  TestServer s(false, [](server::ServerOptions& o) { o.adminPort = 0; });
  auto id = newPlayerId();
  ASSERT_EQ(s.call("crearIdentidad", "idJugador=" + id).status, 200);
  ASSERT_EQ(s.call("crearIdentidad", "idJugador=" + id).status, 200);
  ASSERT_EQ(s.raw("crearIdentidad", "valid=nope&idJugador=" + id).status, 403);
  ASSERT_EQ(s.call("organizarMazo2", "idJugador=99").status, 404);
  ASSERT_EQ(s.call("crearPartido", "idJugador=" + id).status, 200);
  ASSERT_EQ(s.call("crearPartido", "idJugador=" + id).status, 200);  // the same open match

  auto m = admin(s).get("/metrics");
  ASSERT_EQ(m.status, 200);
  auto has = [&](const std::string& sample) {
    return m.body.find("\n" + sample + "\n") != std::string::npos;
  };
  EXPECT_TRUE(has("cartasfc_http_requests_total{code=\"200\",endpoint=\"crearIdentidad\"} 2"))
      << m.body;
  EXPECT_TRUE(has("cartasfc_http_requests_total{code=\"403\",endpoint=\"crearIdentidad\"} 1"));
  EXPECT_TRUE(has("cartasfc_http_requests_total{code=\"404\",endpoint=\"organizarMazo2\"} 1"));
  EXPECT_TRUE(has("cartasfc_http_request_duration_seconds_count{endpoint=\"crearPartido\"} 2"));
  EXPECT_TRUE(has("cartasfc_accounts_created_total 1"));
  EXPECT_TRUE(has("cartasfc_matches_created_total 1"));
  EXPECT_TRUE(has("cartasfc_resends_recognised_total{endpoint=\"crearPartido\"} 1"));
  // No player or match id ever becomes a label.
  EXPECT_EQ(m.body.find(id), std::string::npos);
}

// Requests answered on several threads are each counted once, however many
// scrapes come between them.
TEST(Metrics, RequestsOfEveryThreadAreCountedOnceAcrossScrapes) {
  TestServer s(false, [](server::ServerOptions& o) {
    o.adminPort = 0;
    o.ioThreads = 4;
  });
  auto burst = [&](int each) {
    std::vector<std::thread> clients;
    for (int c = 0; c < 8; ++c)
      clients.emplace_back([&, c] {
        auto client = s.client("127.0.0." + std::to_string(40 + c));
        for (int i = 0; i < each; ++i) EXPECT_EQ(client.get("/healthz").status, 200);
      });
    for (auto& t : clients) t.join();
  };
  // A request is counted just after its reply is out: allow the last a moment.
  auto seen = [&](int n) {
    std::string body;
    for (int i = 0; i < 100; ++i) {
      body = admin(s).get("/metrics").body;
      std::string count = " " + std::to_string(n) + "\n";
      if (body.find("cartasfc_http_requests_total{code=\"200\",endpoint=\"healthz\"}" + count) !=
              std::string::npos &&
          body.find("cartasfc_http_request_duration_seconds_count{endpoint=\"healthz\"}" + count) !=
              std::string::npos)
        return std::string();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return body;
  };
  burst(10);
  EXPECT_EQ(seen(80), "");
  EXPECT_EQ(seen(80), "") << "a second scrape counted again";
  burst(5);
  EXPECT_EQ(seen(120), "");
}

TEST(JsonLog, OneObjectPerRequestWithoutTheQuery) {
  TestServer s(false, [](server::ServerOptions& o) { o.logFormat = server::LogFormat::kJson; });
  auto id = newPlayerId();
  ASSERT_EQ(s.call("crearIdentidad", "idJugador=" + id).status, 200);
  ASSERT_EQ(s.raw("cofre2", "valid=wrong&idJugador=" + id).status, 403);
  s.server().flushLog();
  const std::regex request(
      R"re(^\{"time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z","level":"info","msg":"request",)re"
      R"re("endpoint":"(\w+)","status":(\d+),"duration_seconds":\d+\.\d{6},"bytes":(\d+),)re"
      R"re("client":"127\.0\.0\.1"\}$)re");
  std::vector<std::string> seen;
  for (const auto& line : s.logLines()) {
    EXPECT_EQ(line.front(), '{') << line;
    EXPECT_EQ(line.back(), '}') << line;
    EXPECT_EQ(line.find(kAccess), std::string::npos) << line;
    EXPECT_EQ(line.find("wrong"), std::string::npos) << line;
    EXPECT_EQ(line.find(id), std::string::npos) << line;
    std::smatch m;
    if (std::regex_match(line, m, request))
      seen.push_back(m[1].str() + " " + m[2].str() + " " + m[3].str());
  }
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].rfind("crearIdentidad 200 ", 0), 0u) << seen[0];
  EXPECT_EQ(seen[1], "cofre2 403 10") << "\"forbidden\\n\" is ten bytes";
}

// Requests answered on several network threads at once all reach the log,
// in the order they were made, and before the line that says the server
// stopped.
TEST(RequestLog, EveryThreadsRequestsAreLoggedInTimeOrderBeforeTheStop) {
  TestServer s(false, [](server::ServerOptions& o) { o.ioThreads = 4; });
  constexpr int kClients = 8, kEach = 25;
  std::vector<std::thread> clients;
  std::atomic<int> answered{0};
  for (int c = 0; c < kClients; ++c)
    clients.emplace_back([&, c] {
      auto client = s.client("127.0.0." + std::to_string(20 + c));
      for (int i = 0; i < kEach; ++i) answered += client.get("/healthz").status == 200;
    });
  for (auto& t : clients) t.join();
  ASSERT_EQ(answered.load(), kClients * kEach);
  s.server().stop();
  auto lines = s.logLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("INFO stopped"), std::string::npos) << lines.back();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            return l.find("request endpoint=healthz status=200") !=
                                   std::string::npos;
                          }),
            kClients * kEach);
  // Each line starts with its time, "2026-12-23T09:18:15.581Z".
  EXPECT_TRUE(std::is_sorted(
      lines.begin(), lines.end(),
      [](const std::string& a, const std::string& b) { return a.compare(0, 24, b, 0, 24) < 0; }));
}

}  // namespace
