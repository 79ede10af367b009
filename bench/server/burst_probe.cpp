// Other players' writes while a burst of sign-ups arrives: WRITERS
// keep-alive connections buy chests for random seeded accounts in a closed
// loop; every second a burst of SIGNUPS new accounts is sent at once over
// connections opened beforehand. Prints the p99 of the chest purchases that
// overlapped a burst against that of the others, and how long the bursts
// took. With 10 bursts or more it also prints the ratio of each part of
// five bursts.
//
//   server_burst_probe PORT CERT_PEM_FILE ACCESS ACCOUNTS [WRITERS=8]
//   [SIGNUPS=100] [BURSTS=5]

#include <algorithm>
#include <atomic>
#include <barrier>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Stream = beast::ssl_stream<beast::tcp_stream>;
using Clock = std::chrono::steady_clock;

namespace {

struct Conn {
  Conn(asio::io_context &ioc, ssl::context &ctx, const tcp::endpoint &ep) : s(ioc, ctx) {
    beast::get_lowest_layer(s).connect(ep);
    s.handshake(ssl::stream_base::client);
  }
  int get(const std::string &target) {
    http::request<http::empty_body> req{http::verb::get, target, 11};
    req.set(http::field::host, "127.0.0.1");
    req.keep_alive(true);
    http::write(s, req);
    beast::flat_buffer buffer;
    http::response<http::string_body> res;
    http::read(s, buffer, res);
    return res.result_int();
  }
  Stream s;
};

struct Sample {
  Clock::time_point start, end;
};

double quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(v.size() * q))];
}
double p99(const std::vector<double> &v) { return quantile(v, 0.99); }

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char **argv) try {
  if (argc < 5) {
    std::cerr << "usage: server_burst_probe PORT CERT_PEM_FILE ACCESS ACCOUNTS "
                 "[WRITERS] [SIGNUPS] "
                 "[BURSTS]\n";
    return 2;
  }
  auto port = static_cast<unsigned short>(std::stoi(argv[1]));
  std::ifstream in(argv[2]);
  std::stringstream pem;
  pem << in.rdbuf();
  std::string access = argv[3];
  long long accounts = std::stoll(argv[4]);
  int writers = argc > 5 ? std::stoi(argv[5]) : 8;
  int signups = argc > 6 ? std::stoi(argv[6]) : 100;
  int bursts = argc > 7 ? std::stoi(argv[7]) : 5;
  const std::string game = "/resources/prueba/kalto/";

  asio::io_context ioc;
  ssl::context ctx(ssl::context::tls_client);
  std::string certText = pem.str();
  ctx.add_certificate_authority(asio::buffer(certText));
  ctx.set_verify_mode(ssl::verify_peer);
  tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), port);

  std::atomic<bool> stop{false};
  std::atomic<int> failures{0};
  std::mutex mutex;
  std::vector<Sample> writes;
  std::vector<std::thread> loaders;
  // The loaders stop however main leaves.
  struct Stopper {
    std::atomic<bool> &stop;
    std::vector<std::thread> &threads;
    ~Stopper() {
      stop = true;
      for (auto &t : threads)
        if (t.joinable()) t.join();
    }
  } stopper{stop, loaders};
  for (int w = 0; w < writers; ++w)
    loaders.emplace_back([&, w] {
      try {
        Conn c(ioc, ctx, ep);
        std::mt19937_64 rng(w + 1);
        std::vector<Sample> mine;
        while (!stop) {
          std::string target = game + "cofre2.php?valid=" + access +
                               "&idJugador=" + std::to_string(700000000000 + 1 + rng() % accounts) +
                               "&min=10&max=15&precio=" + std::to_string(1 + rng() % 999999999);
          auto t0 = Clock::now();
          if (c.get(target) != 200) ++failures;
          mine.push_back({t0, Clock::now()});
        }
        std::lock_guard lock(mutex);
        writes.insert(writes.end(), mine.begin(), mine.end());
      } catch (const std::exception &e) {
        std::cerr << "writer: " << e.what() << "\n";
        ++failures;
      }
    });

  // Ids no earlier run has used: the seed's players are below these.
  long long firstNew =
      900'000'000'000'000 + (static_cast<long long>(std::time(nullptr)) % 100000) * 100000;
  std::vector<std::pair<Clock::time_point, Clock::time_point>> windows;
  std::this_thread::sleep_for(std::chrono::seconds(2));
  for (int b = 0; b < bursts; ++b) {
    std::vector<std::unique_ptr<Conn>> conns;
    for (int i = 0; i < signups; ++i) conns.push_back(std::make_unique<Conn>(ioc, ctx, ep));
    std::barrier go(signups + 1);
    std::vector<std::thread> ts;
    std::vector<Clock::time_point> ends(signups);
    for (int i = 0; i < signups; ++i)
      ts.emplace_back([&, i] {
        std::string target = game + "crearIdentidad.php?valid=" + access +
                             "&idJugador=" + std::to_string(firstNew + b * signups + i);
        go.arrive_and_wait();
        try {
          if (conns[i]->get(target) != 200) ++failures;
        } catch (const std::exception &) {
          ++failures;
        }
        ends[i] = Clock::now();
      });
    go.arrive_and_wait();
    auto start = Clock::now();
    for (auto &t : ts) t.join();
    windows.push_back({start, *std::max_element(ends.begin(), ends.end())});
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  stop = true;
  for (auto &t : loaders) t.join();
  if (writes.empty()) throw std::runtime_error("no write completed");

  // Every purchase counts once, as overlapping a burst or not; both sides'
  // p99 are taken the same way over the whole run. The run is also cut into
  // parts of `per` bursts each (a part runs from its first burst's start to
  // the next part's), whose ratios show how much one stall moves a part.
  const int per = bursts >= 10 ? 5 : bursts;
  const int parts = (bursts + per - 1) / per;
  std::vector<double> during, outside;
  std::vector<std::vector<double>> partDuring(parts), partOutside(parts);
  for (const auto &s : writes) {
    bool overlaps = std::any_of(windows.begin(), windows.end(), [&](const auto &w) {
      return s.start < w.second && s.end > w.first;
    });
    int part = 0;
    while (part + 1 < parts && s.start >= windows[(part + 1) * per].first) ++part;
    (overlaps ? during : outside).push_back(ms(s.end - s.start));
    (overlaps ? partDuring : partOutside)[part].push_back(ms(s.end - s.start));
  }
  std::string partRatios;
  for (int i = 0; i < parts; ++i) {
    double o = p99(partOutside[i]);
    char one[32];
    std::snprintf(one, sizeof one, "%s%.2f", i ? "," : "", o > 0 ? p99(partDuring[i]) / o : 0.0);
    partRatios += one;
  }
  std::vector<double> burstMs;
  for (const auto &w : windows) burstMs.push_back(ms(w.second - w.first));
  std::sort(burstMs.begin(), burstMs.end());
  double median = burstMs[burstMs.size() / 2];
  std::printf(
      "writes_outside=%zu p99_outside_ms=%.2f writes_during=%zu "
      "p99_during_ms=%.2f ratio=%.2f "
      "burst_median_ms=%.1f signups_per_s_in_burst=%.0f failures=%d "
      "p50_outside_ms=%.2f p50_during_ms=%.2f p90_outside_ms=%.2f p90_during_ms=%.2f "
      "max_during_ms=%.2f max_outside_ms=%.2f part_ratios=%s\n",
      outside.size(), p99(outside), during.size(), p99(during),
      p99(outside) > 0 ? p99(during) / p99(outside) : 0.0, median, signups * 1000.0 / median,
      failures.load(), quantile(outside, 0.5), quantile(during, 0.5), quantile(outside, 0.9),
      quantile(during, 0.9), quantile(during, 1.0), quantile(outside, 1.0), partRatios.c_str());
  return 0;
} catch (const std::exception &e) {
  std::cerr << "server_burst_probe: " << e.what() << "\n";
  return 1;
}
