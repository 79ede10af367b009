/*
 * Runs a real game server inside the test process and talks to it over loopback, so the suites see
 * what a client would see. TestServer keeps the options it was built with, which lets it stop the
 * server and start it again on the same data. Requests pass through Client::get, one connection
 * each, and the reply text is cut into fields and cards. Snapshots and single values bypass the
 * server and read the database itself: the SQLite file, or Postgres once its address is set.
 */
#include "support.h"

#include "pg_cluster.h"

#include <openssl/x509_vfy.h>
#include <sqlite3.h>

#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <random>
#include <stdexcept>

#include "cartas/server/sqlite_storage.h"
#include "cartas/server/tls.h"
#include "protocol/rewards.h"

namespace testing_server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

// Every item ends with a bar, and whatever follows the last bar goes into rest. "1|2|" gives two
// items and an empty rest, "1|2" gives one item and the rest "2", and an empty body gives no
// items.
Fields split(const std::string& body) {
  Fields f;
  std::size_t start = 0;
  for (std::size_t bar; (bar = body.find('|', start)) != std::string::npos; start = bar + 1)
    f.items.push_back(body.substr(start, bar - start));
  f.rest = body.substr(start);
  return f;
}

// Shared by the plain and the TLS path, so the stream must be connected, and for TLS past its
// handshake. It asks the server to close afterwards, as each connection carries one request; the
// port only fills the Host header.
template <class Stream>
static Response exchange(Stream& stream, const std::string& target, std::uint16_t port) {
  http::request<http::empty_body> req{http::verb::get, target, 11};
  req.set(http::field::host, "127.0.0.1:" + std::to_string(port));
  req.keep_alive(false);
  http::write(stream, req);
  beast::flat_buffer buffer;
  http::response<http::string_body> res;
  http::read(stream, buffer, res);
  return Response{static_cast<int>(res.result_int()), res.body()};
}

Response Client::get(const std::string& target) const {
  asio::io_context ioc;
  tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), port_);
  auto connect = [&](tcp::socket& sock) {
    // Binding to another local address makes the server see a different client, which matters for
    // limits kept per address. Port 0 lets the system choose the local port.
    if (!from_.empty()) {
      sock.open(tcp::v4());
      sock.bind({asio::ip::make_address(from_), 0});
    }
    sock.connect(ep);
  };
  if (plain_) {
    beast::tcp_stream stream(ioc);
    connect(stream.socket());
    return exchange(stream, target, port_);
  }
  ssl::context ctx(ssl::context::tls_client);
  // The server's certificate is self-signed, so it is its own authority and the only one this
  // client accepts.
  ctx.add_certificate_authority(asio::buffer(cert_));
  ctx.set_verify_mode(ssl::verify_peer);
  beast::ssl_stream<beast::tcp_stream> stream(ioc, ctx);
  // Verify the address the way the game client will: the certificate must name 127.0.0.1.
  X509_VERIFY_PARAM* param = SSL_get0_param(stream.native_handle());
  X509_VERIFY_PARAM_set1_ip_asc(param, "127.0.0.1");
  connect(beast::get_lowest_layer(stream).socket());
  stream.handshake(ssl::stream_base::client);
  Response r = exchange(stream, target, port_);
  // The reply has been read in full by now, so an error while closing, such as a peer that has
  // already hung up, changes nothing.
  beast::error_code ignored;
  stream.shutdown(ignored);
  return r;
}

TestServer::TestServer(bool plain, const std::function<void(server::ServerOptions&)>& adjust,
                       std::size_t squadMemory)
    : squadMemory_(squadMemory), plain_(plain) {
  // Atomic, so that servers made on several threads of one process still get different folders.
  static std::atomic<int> counter{0};
  dir_ = std::filesystem::temp_directory_path() /
         ("cartas-server-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  dbPath_ = (dir_ / "game.db").string();
  auto pair = server::makeSelfSignedCertificate();
  cert_ = pair.certificatePem;
  server::ServerOptions o;
  o.address = "127.0.0.1";
  // Port 0 takes any free port, so several test servers can run side by side; tests ask for the
  // port instead of assuming one.
  o.port = 0;
  o.plainHttp = plain;
  o.certificatePem = pair.certificatePem;
  o.privateKeyPem = pair.privateKeyPem;
  o.accessValue = kAccess;
  o.ioThreads = 2;
  o.workerThreads = 8;
  // The suites make hundreds of accounts and ask for unknown ones on
  // purpose, all from 127.0.0.1; the throttle's own tests turn it on.
  o.unknownIdsPerMinute = 0;
  o.newAccountsPerHour = 0;
  // The line is copied because the view is not kept past the call, and the lock keeps logLines
  // from reading while a line is added. The sink points to this object, so the server must be gone
  // before the log members are, as the destructor sees to.
  o.logSink = [this](std::string_view line) {
    std::lock_guard lock(logMutex_);
    log_.emplace_back(line);
  };
  // Real time plus an offset in milliseconds. The offset is read at every call, so a test can move
  // the clock of a running server.
  o.clock = [offset = offset_] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
               .count() +
           offset->load();
  };
  // Runs after all defaults, so a test can override any of them. The result is stored only then,
  // so a restart keeps the test's changes.
  if (adjust) adjust(o);
  options_ = o;
  startServer();
}

// Works on a copy, so options_ stays complete for the next start. When the test gave no storage
// the field in options_ remains empty, and each start opens the file afresh; a storage given by
// the test is passed on again as it is.
void TestServer::startServer() {
  server::ServerOptions o = options_;
  if (!o.storage) o.storage = server::openSqliteStorage(dbPath_, {}, squadMemory_);
  server_ = std::make_unique<server::Server>(std::move(o));
  server_->start();
}

// Keeps the data but, with port 0, may come back on another port, so ask for the port again
// afterwards.
void TestServer::restart() {
  server_->stop();
  server_.reset();  // the storage closes with it
  startServer();
}

TestServer::~TestServer() {
  server_->stop();
  server_.reset();
  // With an error code, a folder that cannot be removed does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

Response Client::call(const std::string& endpoint, const std::string& query) const {
  return get(std::string(kGame) + endpoint + ".php?valid=" + kAccess +
             (query.empty() ? "" : "&" + query));
}

// Puts the access value in front of the query; use raw to send a request without it or with a
// wrong one.
Response TestServer::call(const std::string& endpoint, const std::string& query) const {
  return raw(endpoint, std::string("valid=") + kAccess + (query.empty() ? "" : "&" + query));
}

Response TestServer::raw(const std::string& endpoint, const std::string& query) const {
  return client().get(std::string(kGame) + endpoint + ".php?" + query);
}

// Read-only, so looking at the data cannot change it while the server is using the file, and a
// missing file is an error instead of a new empty database.
static sqlite3* openReadOnly(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open test database");
  return db;
}

// Prints every table as text, so a test can compare the state before and after a request as two
// strings.
std::string TestServer::snapshot() const {
  if (!postgresUrl_.empty()) return postgresSnapshot(postgresUrl_);
  sqlite3* db = openReadOnly(dbPath_);
  std::string out;
  std::vector<std::string> tables;
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", -1, &s,
                     nullptr);
  while (sqlite3_step(s) == SQLITE_ROW)
    tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  sqlite3_finalize(s);
  for (const auto& t : tables) {
    out += "[" + t + "]\n";
    // Order by every column, so equal states always print alike.
    std::string sql = "SELECT * FROM \"" + t + "\"";
    // Prepared only to learn the number of columns and never stepped; the query that is run needs
    // that number for its ordering.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot read table " + t);
    int columns = sqlite3_column_count(s);
    sqlite3_finalize(s);
    sql += " ORDER BY 1";
    // For a table of three columns the query ends in "ORDER BY 1, 2, 3".
    for (int c = 2; c <= columns; ++c) sql += ", " + std::to_string(c);
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot read table " + t);
    while (sqlite3_step(s) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(s); ++c) {
        auto txt = sqlite3_column_text(s, c);
        out += txt ? reinterpret_cast<const char*>(txt) : "NULL";
        out += '\t';
      }
      out += '\n';
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return out;
}

// Returns the first column of the first row as text. No row and a NULL both give an empty string,
// and a caller that turns that into a number with stoll gets an exception.
std::string TestServer::scalar(const std::string& sql) const {
  if (!postgresUrl_.empty()) return postgresScalar(postgresUrl_, sql);
  sqlite3* db = openReadOnly(dbPath_);
  sqlite3_stmt* s = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
    // The message belongs to the connection, so it is copied before the connection is closed.
    std::string msg = sqlite3_errmsg(db);
    sqlite3_close(db);
    throw std::runtime_error("bad test query: " + msg);
  }
  if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
    out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  sqlite3_finalize(s);
  sqlite3_close(db);
  return out;
}

// Changes the SQLite file directly, with the server stopped: a running one could go on answering
// from what it holds in memory. The account must exist already.
void TestServer::setClub(const std::string& playerId, long long coins, long long exp, int level) {
  server_->stop();
  server_.reset();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(dbPath_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open test database");
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "UPDATE clubs SET coins = ?1, exp = ?2, level = ?3 WHERE player_id = ?4",
                     -1, &st, nullptr);
  sqlite3_bind_int64(st, 1, coins);
  sqlite3_bind_int64(st, 2, exp);
  sqlite3_bind_int(st, 3, level);
  sqlite3_bind_text(st, 4, playerId.c_str(), -1, SQLITE_TRANSIENT);
  // An update that matches no row also ends with SQLITE_DONE, so the count of changed rows is what
  // tells whether the account was there.
  const bool done = sqlite3_step(st) == SQLITE_DONE && sqlite3_changes(db) == 1;
  sqlite3_finalize(st);
  sqlite3_close(db);
  if (!done) throw std::runtime_error("no account to set");
  startServer();
}

std::vector<std::string> TestServer::logLines() const {
  // Flushed before the lock is taken, because the sink needs the same lock to deliver the waiting
  // lines.
  server_->flushLog();
  std::lock_guard lock(logMutex_);
  return log_;
}

// Ids rise by one from a start drawn once per process. The start is a multiple of 1000, for
// example 57'000'005'000 for a draw of 5, so runs with different draws share no id until one has
// used 1000. This matters when a database outlives a run.
std::string newPlayerId() {
  static std::atomic<long long> next{[] {
    std::random_device rd;
    return 57'000'000'000LL + (rd() % 1'000'000) * 1000;
  }()};
  return std::to_string(next++);
}

std::vector<SquadCard> squadOf(const TestServer& s, const std::string& playerId) {
  Response r = s.call("organizarMazo2", "idJugador=" + playerId);
  if (r.status != 200) throw std::runtime_error("squad request failed");
  Fields f = split(r.body);
  // A squad of 17 cards is 136 fields with nothing after the last bar. A count that does not
  // divide by eight would shift every later card, so it is refused; an empty body passes as an
  // empty squad.
  if (f.size() % 8 != 0 || !f.rest.empty()) throw std::runtime_error("squad reply malformed");
  std::vector<SquadCard> out;
  for (std::size_t i = 0; i < f.size(); i += 8) {
    SquadCard c;
    c.id = f.num(i);
    c.lineup = static_cast<int>(f.num(i + 1));
    c.level = static_cast<int>(f.num(i + 2));
    c.form = static_cast<int>(f.num(i + 3));
    c.name = f[i + 4];
    c.pos = static_cast<int>(f.num(i + 5));
    c.price = f.num(i + 6);
    c.weather = static_cast<int>(f.num(i + 7));
    out.push_back(c);
  }
  return out;
}

// Cards are numbered from 1, so cards 7 and 9 with the first in the lineup give c1=7, e1=1, c2=9,
// e2=0 and total=2. The coins are the balance after the save, and a card left out of the list is
// one sold.
std::string squadQuery(const std::string& playerId, const std::vector<SquadCard>& cards,
                       long long coins) {
  std::string q = "idJugador=" + playerId;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    q += "&c" + std::to_string(i + 1) + "=" + std::to_string(cards[i].id);
    q += "&e" + std::to_string(i + 1) + "=" + std::to_string(cards[i].lineup);
  }
  q += "&dinero=" + std::to_string(coins) + "&total=" + std::to_string(cards.size());
  return q;
}

// Builds the result query a truthful client would send, from the values stored now. Send it before
// anything else changes the club, or its totals no longer fit. With 10000 coins stored and 400
// earned it carries dinero=10400.
std::string honestResult(const TestServer& s, const std::string& playerId, int g1, int g2,
                         long long gain) {
  auto stored = [&](const char* column) {
    return std::stoll(s.scalar(std::string("SELECT ") + column + " FROM clubs WHERE player_id = '" +
                               playerId + "'"));
  };
  const long long exp = stored("exp"), coins = stored("coins");
  const int level = static_cast<int>(stored("level"));
  const long long earned = protocol::gananciaMasCercana(g1, g2, gain);
  const protocol::Progreso next = protocol::progresar(exp, level, earned);
  return "idJugador=" + playerId + "&g1=" + std::to_string(g1) + "&g2=" + std::to_string(g2) +
         "&exp=" + std::to_string(next.exper) +
         "&resul=" + std::to_string(protocol::marcador(g1, g2).resul) +
         "&nivel=" + std::to_string(next.nivel) + "&dinero=" + std::to_string(coins + earned) +
         "&aumento=" + std::to_string(next.aumento);
}

// Bench cards are ignored. The lineup needs eleven cards, exactly one at position 1 and at most
// five at each other position: 1, 4, 4 and 2 pass, while 1, 6, 2 and 2 also make eleven but fail
// on the six.
bool validLineup(const std::vector<SquadCard>& cards) {
  int count[5] = {0, 0, 0, 0, 0};
  int total = 0;
  for (const auto& c : cards) {
    if (!c.lineup) continue;
    // Must come before the count, which has slots only up to 4; slot 0 is never used.
    if (c.pos < 1 || c.pos > 4) return false;
    ++count[c.pos];
    ++total;
  }
  return total == 11 && count[1] == 1 && count[2] <= 5 && count[3] <= 5 && count[4] <= 5;
}

}  // namespace testing_server
