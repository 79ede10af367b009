// Three cartasfc-server processes on one PostgreSQL database: bots play
// whole matches on all three while test players buy chests and sell
// cards, every write acknowledged by one server and its copy resent to
// another (at once, racing, or late), and one server is killed with SIGKILL
// and started again in the middle. Afterwards every acknowledged write is
// there once, and every league table agrees with its clubs' results.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

#include "cartas/server/tls.h"
#include "pg_cluster.h"
#include "support.h"

extern char** environ;

using namespace testing_server;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::uint16_t freePort() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  return ntohs(a.sin_port);
}

std::string slurp(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

pid_t spawnTo(const std::vector<std::string>& args, const std::vector<std::string>& env,
              const fs::path& output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
  return pid;
}

// One cartasfc-server process on a fixed port, so that it can be killed and
// come back where its clients expect it.
class ServerProcess {
 public:
  ServerProcess(std::string database, fs::path dir, std::string name, bool plain = false)
      : database_(std::move(database)),
        dir_(std::move(dir)),
        name_(std::move(name)),
        plain_(plain),
        port_(freePort()) {
    start();
  }
  ~ServerProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  void start() {
    fs::path log = dir_ / (name_ + ".log");
    std::size_t seen = fs::exists(log) ? fs::file_size(log) : 0;
    std::vector<std::string> args = {CARTAS_SERVER_BINARY,
                                     "--port",
                                     std::to_string(port_),
                                     "--log-level",
                                     "info",
                                     "--workers",
                                     "8",
                                     "--db-connections",
                                     "4"};
    if (plain_) {
      args.push_back("--plain-http");
    } else {
      args.push_back("--self-signed");
      args.push_back((dir_ / "tls").string());
    }
    pid_ = spawnTo(
        args, {"CARTAS_DATABASE=" + database_, std::string("CARTAS_ACCESS_VALUE=") + kAccess}, log);
    for (int i = 0; i < 400; ++i) {
      if (slurp(log).find("listening on", seen) != std::string::npos) return;
      std::this_thread::sleep_for(25ms);
    }
    throw std::runtime_error(name_ + " did not start: " + slurp(log));
  }
  void killHard() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  int stop() {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::uint16_t port() const { return port_; }
  std::string log() const { return slurp(dir_ / (name_ + ".log")); }

 private:
  std::string database_;
  fs::path dir_;
  std::string name_;
  bool plain_;
  std::uint16_t port_;
  pid_t pid_ = -1;
};

struct Bot {
  pid_t pid = -1;
  fs::path output;
};

// A player of the test's own: it knows what it asked for and what was acknowledged.
struct Ledger {
  std::string id;
  long long coins = 10000;
  int cards = 17;
  int chests = 0, sales = 0, copies = 0;
};

class Servers {
 public:
  Servers(std::vector<ServerProcess*> all, std::string cert)
      : all_(std::move(all)), cert_(std::move(cert)) {}

  // Sends until some server answers, starting with server `first`, as the
  // game's client keeps resending; returns the server that answered.
  std::pair<Response, std::size_t> send(std::size_t first, const std::string& endpoint,
                                        const std::string& query) {
    std::string target = std::string(kGame) + endpoint + ".php?valid=" + kAccess + "&" + query;
    for (int attempt = 0; attempt < 200; ++attempt) {
      std::size_t i = (first + attempt) % all_.size();
      try {
        Response r = Client(all_[i]->port(), cert_).get(target);
        if (r.status < 500) return {r, i};
      } catch (const std::exception&) {
        ++failovers;  // that server is down (or went down mid-request): the next one gets it
      }
      std::this_thread::sleep_for(10ms);
    }
    throw std::runtime_error("no server answered " + endpoint);
  }
  std::size_t size() const { return all_.size(); }
  std::atomic<int> failovers{0};

 private:
  std::vector<ServerProcess*> all_;
  std::string cert_;
};

std::vector<SquadCard> parseSquad(const std::string& body) {
  Fields f = split(body);
  std::vector<SquadCard> out;
  for (std::size_t i = 0; i + 8 <= f.size(); i += 8) {
    SquadCard c;
    c.id = f.num(i);
    c.lineup = static_cast<int>(f.num(i + 1));
    c.pos = static_cast<int>(f.num(i + 5));
    c.price = f.num(i + 6);
    out.push_back(c);
  }
  return out;
}

// The shop's cheapest chest.
constexpr const char* kChest = "max=15&min=10";
constexpr long long kChestPrice = 2500;

// Chests and sales for one player, each acknowledged write copied to another
// server: straight after, racing the original, or late (after the next write).
void playDirectly(Servers& servers, Ledger& me, std::size_t home, const std::atomic<bool>& stop,
                  int seed) {
  std::mt19937 rng(seed);
  std::vector<std::pair<std::string, std::string>> late;  // endpoint, query
  auto expectCopyHarmless = [&](const std::string& endpoint, const std::string& query,
                                std::size_t answered, const Response& original) {
    auto [copy, by] = servers.send(answered + 1, endpoint, query);
    EXPECT_EQ(copy.status, 200) << endpoint;
    if (endpoint == "cofre2") {
      EXPECT_EQ(copy.body, original.body);  // the same card, not a new one
    }
    ++me.copies;
  };
  for (int step = 0; !stop || step < 6; ++step) {
    std::string endpoint, query;
    if (step % 2 == 0 && me.coins >= kChestPrice) {
      me.coins -= kChestPrice;
      endpoint = "cofre2";
      query = "idJugador=" + me.id + "&" + kChest + "&precio=" + std::to_string(me.coins);
    } else {
      auto squad =
          parseSquad(servers.send(home, "organizarMazo2", "idJugador=" + me.id).first.body);
      EXPECT_EQ(static_cast<int>(squad.size()), me.cards);
      auto sold =
          std::find_if(squad.begin(), squad.end(), [](const SquadCard& c) { return !c.lineup; });
      if (sold == squad.end()) {
        std::this_thread::sleep_for(15ms);
        continue;
      }
      me.coins += sold->price;
      squad.erase(sold);
      endpoint = "guardarMazo";
      query = squadQuery(me.id, squad, me.coins);
    }
    int how = static_cast<int>(rng() % 3);
    Response r;
    std::size_t answered;
    if (how == 1) {
      // Both copies at once, to two servers.
      auto other =
          std::async(std::launch::async, [&] { return servers.send(home + 1, endpoint, query); });
      std::tie(r, answered) = servers.send(home, endpoint, query);
      auto [r2, by2] = other.get();
      EXPECT_EQ(r2.status, 200);
      if (endpoint == "cofre2") {
        EXPECT_EQ(r2.body, r.body);
      }
      ++me.copies;
    } else {
      std::tie(r, answered) = servers.send(home, endpoint, query);
    }
    ASSERT_EQ(r.status, 200) << endpoint << ": " << r.body;
    // Acknowledged: from now on it must be there, once.
    if (endpoint == "cofre2")
      ++me.cards, ++me.chests;
    else
      --me.cards, ++me.sales;
    for (auto& [e, q] : late) expectCopyHarmless(e, q, answered, Response{200, ""});
    late.clear();
    if (how == 0) expectCopyHarmless(endpoint, query, answered, r);
    if (how == 2 && endpoint != "cofre2") late.emplace_back(endpoint, query);
    if (how == 2 && endpoint == "cofre2") expectCopyHarmless(endpoint, query, answered + 1, r);
    home = (home + 1) % servers.size();
    std::this_thread::sleep_for(15ms);
  }
}

TEST(SeveralServers, OneDatabaseKeepsEveryAcknowledgedWriteOnceThroughResendsAndAKill) {
  ScratchDatabase db;
  fs::path dir = fs::temp_directory_path() / ("cartas-multi-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // One certificate for all three, made before any of them starts.
  std::string cert = server::loadOrCreateSelfSigned((dir / "tls").string()).certificatePem;
  std::ofstream(dir / "cert.pem") << cert;

  ServerProcess a(db.url(), dir, "a"), b(db.url(), dir, "b"), c(db.url(), dir, "c");
  Servers servers({&a, &b, &c}, cert);

  // Bots on all three, one on the server that gets killed. Each is given an
  // id: the game makes its own from two random digits and the time to the
  // second, so bots started together would, now and then, share an account.
  std::vector<Bot> bots;
  for (ServerProcess* s : {&a, &b, &c, &a}) {
    Bot bot;
    bot.output = dir / ("bot" + std::to_string(bots.size()) + ".out");
    bot.pid = spawnTo(
        {CARTAS_BOT_BINARY, "--host", "127.0.0.1:" + std::to_string(s->port()), "--access", kAccess,
         "--pin", (dir / "cert.pem").string(), "--matches", "3", "--id", newPlayerId()},
        {}, bot.output);
    bots.push_back(bot);
  }

  std::vector<Ledger> players(4);
  for (auto& p : players) {
    p.id = newPlayerId();
    ASSERT_EQ(servers.send(0, "crearIdentidad", "idJugador=" + p.id).first.status, 200);
  }
  std::atomic<bool> stop{false};
  std::vector<std::thread> direct;
  for (std::size_t i = 0; i < players.size(); ++i)
    direct.emplace_back(
        [&, i] { playDirectly(servers, players[i], i % 3, stop, 11 + static_cast<int>(i)); });

  std::this_thread::sleep_for(700ms);
  c.killHard();  // mid-load: requests to it are cut off, some after their commit
  // A request meant for the killed server is answered by another one, while
  // the load goes on (the players' own requests may all be elsewhere then).
  EXPECT_EQ(servers.send(2, "organizarMazo2", "idJugador=" + players[2].id).first.status, 200);
  std::this_thread::sleep_for(300ms);
  c.start();

  std::map<std::string, std::pair<int, long long>> botResults;  // player -> matches, coins
  for (const Bot& bot : bots) {
    int status = 0;
    ::waitpid(bot.pid, &status, 0);
    std::string out = slurp(bot.output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex("player (\\d+) on"))) << out;
    std::string id = m[1];
    int matches = 0;
    long long coins = 0;
    const std::regex line("match (\\d+): \\d+-\\d+ coins (\\d+)");
    for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it)
      matches = std::stoi((*it)[1]), coins = std::stoll((*it)[2]);
    EXPECT_EQ(matches, 3) << out;
    botResults[id] = {matches, coins};
  }
  EXPECT_EQ(botResults.size(), bots.size());  // one account each
  stop = true;
  for (auto& t : direct) t.join();
  EXPECT_GT(servers.failovers.load(), 0);  // the kill did land in the middle of the load

  // Every acknowledged chest and sale is there once: cards and coins.
  for (const Ledger& p : players) {
    SCOPED_TRACE(p.id);
    EXPECT_GT(p.chests, 2);
    EXPECT_GT(p.copies, 2);
    auto squad = parseSquad(servers.send(0, "organizarMazo2", "idJugador=" + p.id).first.body);
    EXPECT_EQ(static_cast<int>(squad.size()), 17 + p.chests - p.sales);
    EXPECT_EQ(db.scalar("SELECT coins FROM clubs WHERE player_id = '" + p.id + "'"),
              std::to_string(p.coins));
  }
  // Every bot's match counted once, with the coins the bot was shown.
  for (const auto& [id, result] : botResults) {
    SCOPED_TRACE(id);
    std::string club = db.scalar("SELECT id FROM clubs WHERE player_id = '" + id + "'");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM matches WHERE status = 1 AND player_club = " + club),
              std::to_string(result.first))
        << db.scalar(
               "SELECT string_agg(concat_ws(' ', id, status, home_goals, away_goals, "
               "created_at, finished_at), E'\\n' ORDER BY id) FROM matches WHERE player_club = " +
               club)
        << "\n"
        << db.scalar(
               "SELECT string_agg(concat_ws(' ', id, kind, request, state_before, state_after, "
               "applied_at), E'\\n' ORDER BY id) FROM applied_writes WHERE club_id = " +
               club);
    EXPECT_EQ(db.scalar("SELECT coins FROM clubs WHERE id = " + club),
              std::to_string(result.second));
  }
  EXPECT_EQ(db.scalar("SELECT count(*) FROM matches WHERE status = 0 GROUP BY player_club "
                      "HAVING count(*) > 1"),
            "");
  // No league holds more clubs than a league has, and every table row is
  // what its club's results add up to.
  EXPECT_EQ(db.scalar("SELECT count(*) FROM clubs GROUP BY league_id HAVING count(*) <> 10"), "");
  for (const auto& [id, result] : botResults) {
    Fields t = split(servers.send(1, "cartasClasificacion", "idJugador=" + id).first.body);
    ASSERT_EQ(t.size(), 80u);
    std::string league = db.scalar("SELECT league_id FROM clubs WHERE player_id = '" + id + "'");
    for (std::size_t i = 0; i < t.size(); i += 8) {
      std::string club = db.scalar("SELECT id FROM clubs WHERE league_id = " + league +
                                   " AND name = '" + t[i] + "'");
      ASSERT_FALSE(club.empty()) << t[i];
      std::string expected = db.scalar(
          "SELECT concat_ws('|', count(*), count(*) FILTER (WHERE f > a), "
          "count(*) FILTER (WHERE f = a), count(*) FILTER (WHERE f < a), "
          "COALESCE(sum(f), 0), COALESCE(sum(a), 0)) FROM ("
          "SELECT home_goals f, away_goals a FROM matches WHERE status = 1 AND home_club = " +
          club +
          " UNION ALL SELECT away_goals, home_goals FROM matches WHERE status = 1 AND away_club "
          "= " +
          club + ") r");
      std::string shown = t[i + 1] + "|" + t[i + 2] + "|" + t[i + 3] + "|" + t[i + 4] + "|" +
                          t[i + 5] + "|" + t[i + 6];
      EXPECT_EQ(shown, expected) << t[i];
      EXPECT_EQ(t.num(i + 7), 3 * t.num(i + 2) + t.num(i + 3));
    }
  }
  for (ServerProcess* s : {&a, &b, &c}) EXPECT_EQ(s->stop(), 0) << s->log();
  fs::remove_all(dir);
}

}  // namespace

namespace {

// The example HAProxy configuration from server/deploy, run as written:
// TLS ends at the balancer, two plain-HTTP servers share the database, and
// players keep playing when one of the servers dies.
TEST(SeveralServers, BehindTheExampleLoadBalancer) {
  ScratchDatabase db;
  fs::path dir = fs::temp_directory_path() / ("cartas-lb-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  auto pair = server::makeSelfSignedCertificate();
  {
    std::ofstream pem(dir / "lb.pem");
    pem << pair.certificatePem << pair.privateKeyPem;
  }
  fs::permissions(dir / "lb.pem", fs::perms::owner_read | fs::perms::owner_write);
  ServerProcess a(db.url(), dir, "a", true), b(db.url(), dir, "b", true);
  std::uint16_t lbPort = freePort();
  pid_t lb = spawnTo({CARTAS_HAPROXY, "-db", "-f", CARTAS_HAPROXY_EXAMPLE},
                     {"CARTAS_LB_BIND=127.0.0.1:" + std::to_string(lbPort),
                      "CARTAS_LB_PEM=" + (dir / "lb.pem").string(),
                      "CARTAS_BACKEND_1=127.0.0.1:" + std::to_string(a.port()),
                      "CARTAS_BACKEND_2=127.0.0.1:" + std::to_string(b.port())},
                     dir / "haproxy.log");
  Client viaLb(lbPort, pair.certificatePem);
  auto call = [&](const std::string& endpoint, const std::string& query) {
    for (int i = 0;; ++i) {
      try {
        return viaLb.get(std::string(kGame) + endpoint + ".php?valid=" + kAccess + "&" + query);
      } catch (const std::exception&) {
        if (i > 200) throw;  // the balancer is still starting
        std::this_thread::sleep_for(25ms);
      }
    }
  };
  std::string id = newPlayerId();
  ASSERT_EQ(call("crearIdentidad", "idJugador=" + id).status, 200) << slurp(dir / "haproxy.log");
  // Least-connections spreads these over both servers; each one must see
  // what the other wrote.
  for (int i = 1; i <= 4; ++i) {
    Response r = call("cofre2", "idJugador=" + id + "&" + kChest +
                                    "&precio=" + std::to_string(10000 - kChestPrice * i));
    ASSERT_EQ(r.status, 200);
  }
  auto squad = parseSquad(call("organizarMazo2", "idJugador=" + id).body);
  EXPECT_EQ(squad.size(), 21u);
  a.killHard();
  // Three sales after the kill, each from the squad as the other server reads it.
  long long coins = 0;
  for (int i = 0; i < 3; ++i) {
    auto sold =
        std::find_if(squad.begin(), squad.end(), [](const SquadCard& c) { return !c.lineup; });
    ASSERT_NE(sold, squad.end());
    coins += sold->price;
    squad.erase(sold);
    EXPECT_EQ(call("guardarMazo", squadQuery(id, squad, coins)).status, 200);
    squad = parseSquad(call("organizarMazo2", "idJugador=" + id).body);
  }
  EXPECT_EQ(squad.size(), 18u);
  EXPECT_EQ(db.scalar("SELECT coins FROM clubs WHERE player_id = '" + id + "'"),
            std::to_string(coins));
  ::kill(lb, SIGTERM);
  ::waitpid(lb, nullptr, 0);
  // The balancer's log names requests without their query (access value, ids).
  std::string log = slurp(dir / "haproxy.log");
  EXPECT_NE(log.find("cofre2.php"), std::string::npos) << log;
  EXPECT_EQ(log.find(kAccess), std::string::npos) << log;
  EXPECT_EQ(log.find(id), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
