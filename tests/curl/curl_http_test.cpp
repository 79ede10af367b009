/*
 * Runs the curl client against a real HTTPS server embedded in the test, and against a port where
 * nothing is expected to listen. Each test starts a request and polls until the event with its id
 * arrives; status zero stands for success and anything else for failure. The fixture starts a new
 * server on its own folder for each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "cartas/server/embedded.h"
#include "platform/curl/curl_http.h"

namespace {

struct Folder {
  Folder() {
    path = (std::filesystem::temp_directory_path() / "cartasfc-curl-XXXXXX").string();
    // mkdtemp rewrites the X's in place, so it needs the string's own writable buffer.
    path = mkdtemp(path.data());
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::string path;
};

// Polls as the frame loop would, a frame at a time, until the request completes.
platform::HttpEvent waitFor(platform::CurlHttpClient& http, int id) {
  std::vector<platform::HttpEvent> events;
  // 1200 polls with 16 ms sleeps give a request at least 19 seconds; after that, -999 marks that
  // no event came.
  for (int frame = 0; frame < 60 * 20; ++frame) {
    http.poll(events);
    for (auto& e : events)
      if (e.id == id) return e;
    events.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  return {id, -999, {}};
}

class CurlAgainstLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    server = server::Embedded::start({folder.path, "abcde"});
    base = "https://127.0.0.1:" + std::to_string(server->port()) + "/resources/prueba/kalto/";
  }
  // Declared before the server and so destroyed after it, which keeps the directory in place while
  // the server exists.
  Folder folder;
  std::unique_ptr<server::Embedded> server;
  std::string base;
};

}  // namespace

TEST_F(CurlAgainstLoopback, APinnedCertificateGivesTheBodyWithStatusZero) {
  platform::CurlHttpClient http({server->certificatePem(), "", 10, 5});
  int id = http.get(base + "crearIdentidad.php?valid=abcde&idJugador=5753202697");
  EXPECT_GT(id, 0);
  auto e = waitFor(http, id);
  EXPECT_EQ(e.status, 0);
  // Six "|"-ended numbers: shirt, level, experience, coins.
  EXPECT_EQ(std::count(e.body.begin(), e.body.end(), '|'), 6);
}

TEST_F(CurlAgainstLoopback, AnUntrustedCertificateNeverCountsAsAReply) {
  platform::CurlHttpClient http({"", "/nonexistent-ca.pem", 10, 5});
  int id = http.get(base + "crearIdentidad.php?valid=abcde&idJugador=5753202697");
  auto e = waitFor(http, id);
  EXPECT_NE(e.status, 0);
  EXPECT_TRUE(e.body.empty());
}

TEST_F(CurlAgainstLoopback, ARefusedRequestIsNotASuccess) {
  platform::CurlHttpClient http({server->certificatePem(), "", 10, 5});
  // The certificate is pinned here, so the refusal comes from the wrong "valid" value and not from
  // TLS.
  int id = http.get(base + "crearIdentidad.php?valid=wrong&idJugador=1");
  auto e = waitFor(http, id);
  EXPECT_NE(e.status, 0);
}

TEST(CurlHttp, NoServerListeningIsReportedAsAFailedCompletion) {
  platform::CurlHttpClient http({"", "", 5, 2});
  int id = http.get("https://127.0.0.1:1/resources/prueba/kalto/x.php");
  auto e = waitFor(http, id);
  EXPECT_NE(e.status, 0);
  EXPECT_EQ(http.inFlight(), 0);
}
