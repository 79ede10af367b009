// The standalone server under resource pressure: a small open-file limit
// with a crowd of connections, and a standard error nobody reads.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "support.h"

using namespace testing_server;

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// The server program with its stderr on a pipe the test reads only when it
// chooses to.
class Program {
 public:
  // Sets up a private directory and a pipe, forks, and in the child execs the server with the pipe
  // as its stderr. The parent returns only once the server has announced its port, so a test can
  // connect straight away. Afterwards nothing drains the pipe except readUntil.
  Program(const std::vector<std::string>& args, rlim_t openFiles = 0) {
    // The process id keeps test processes running side by side apart, and the counter keeps apart
    // several Programs in one process. What an earlier process with the same id left behind is
    // removed first.
    dir_ = std::filesystem::temp_directory_path() /
           ("cartas-exh-" + std::to_string(getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // Port 0 lets the kernel pick a free port, which is why the real one has to be parsed from
    // stderr below.
    std::vector<std::string> all = {CARTAS_SERVER_BINARY, "--port",     "0",
                                    "--plain-http",       "--database", (dir_ / "g.db").string()};
    all.insert(all.end(), args.begin(), args.end());
    int fds[2];
    // With O_CLOEXEC both pipe ends vanish from the server at execv. The copy dup2 makes on stderr
    // does not inherit the flag and stays open.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      // Zero keeps the inherited limit. Setting it between fork and exec leaves the test process
      // its own limit, which it needs for a crowd larger than the server's.
      if (openFiles) {
        rlimit rl{openFiles, openFiles};
        setrlimit(RLIMIT_NOFILE, &rl);
      }
      dup2(fds[1], STDERR_FILENO);
      setenv("CARTAS_ACCESS_VALUE", kAccess, 1);
      std::vector<char*> argv;
      for (auto& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached only if execv fails. _exit skips the exit handlers and buffered output copied from
      // the parent.
      _exit(127);
    }
    // While the parent held a write end, read could never report end of file after the server is
    // gone.
    close(fds[1]);
    err_ = fds[0];
    std::smatch m;
    // A search that never succeeds leaves m empty, which is how a failed start is noticed.
    readUntil(std::regex("listening on 127\\.0\\.0\\.1:(\\d+)"), &m, std::chrono::seconds(10));
    if (m.empty()) throw std::runtime_error("server did not start: " + seen_);
    port_ = static_cast<std::uint16_t>(std::stoi(m[1]));
  }
  ~Program() {
    // After terminate() has reaped the child its id may belong to another process, so it must not
    // be signalled again.
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(err_);
    // The overload with an error code does not throw for file system errors, which would be fatal
    // in a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::uint16_t port() const { return port_; }
  pid_t pid() const { return pid_; }

  // Reads stderr until `pattern` matches what was read so far or `limit` passes.
  const std::string& readUntil(const std::regex& pattern, std::smatch* m,
                               std::chrono::milliseconds limit) {
    // The deadline is fixed once, so output that trickles in shortens the remaining wait instead
    // of restarting it.
    auto end = std::chrono::steady_clock::now() + limit;
    char buf[65536];
    // The search covers everything read since the start, so a line split over two reads still
    // matches and a line read earlier matches without waiting. The matches in *m point into seen_:
    // use them before a later call appends to it.
    while (!std::regex_search(seen_, *m, pattern)) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{err_, POLLIN, 0};
      // Every break in this loop follows a failed search, so on timeout, error or end of file *m
      // is empty and callers can test for that.
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      ssize_t n = read(err_, buf, sizeof buf);
      if (n <= 0) break;
      seen_.append(buf, static_cast<std::size_t>(n));
    }
    return seen_;
  }

  // SIGTERM, then the exit status if it came within `limit` (-1 if not).
  int terminate(std::chrono::milliseconds limit) {
    kill(pid_, SIGTERM);
    auto end = std::chrono::steady_clock::now() + limit;
    // WNOHANG in a polling loop bounds the wait, so a server that ignores SIGTERM yields -1
    // instead of hanging the test. The destructor then kills it.
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        // Death by signal is mapped above 128, for example signal 9 to 137, so it cannot pass for
        // the clean exit status 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

  // CPU seconds the process has used so far.
  double cpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    // The program name stands in parentheses and may itself hold spaces or parentheses, so
    // counting starts after the last one. Skipping two characters lands on field 3, hence i starts
    // at 3.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string f;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> f; ++i) {
      if (i == 14) utime = std::stol(f);
      if (i == 15) {
        stime = std::stol(f);
        break;
      }
    }
    // Both times are in clock ticks: with 100 ticks a second, 150 ticks give 1.5 seconds.
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }

 private:
  static inline int counter_ = 0;
  std::filesystem::path dir_;
  pid_t pid_ = -1;
  int err_ = -1;
  bool exited_ = false;
  std::uint16_t port_ = 0;
  std::string seen_;
};

// Sends one request on a connection of its own and returns the status. `from` picks the local
// address the server sees. Failures throw, since no call here takes an error code.
int plainGet(std::uint16_t port, const char* from = "127.0.0.1") {
  asio::io_context ioc;
  beast::tcp_stream stream(ioc);
  stream.socket().open(tcp::v4());
  stream.socket().bind({asio::ip::make_address(from), 0});
  stream.expires_after(std::chrono::seconds(5));
  stream.connect(tcp::endpoint{asio::ip::make_address("127.0.0.1"), port});
  http::request<http::empty_body> req{http::verb::get, "/healthz", 11};
  req.set(http::field::host, "127.0.0.1");
  req.keep_alive(false);
  http::write(stream, req);
  beast::flat_buffer buffer;
  http::response<http::string_body> res;
  http::read(stream, buffer, res);
  return static_cast<int>(res.result_int());
}

TEST(Exhaustion, ACrowdBeyondTheOpenFileLimitNeitherSpinsNorLocksOutANewClient) {
  // The limit per address is set far above 400, so that the crowd from one address runs into the
  // 256 open files instead.
  Program p({"--threads", "2", "--workers", "4", "--max-connections-per-address", "10000"}, 256);
  std::smatch m;
  p.readUntil(std::regex("connection limit lowered to (\\d+)"), &m, std::chrono::seconds(1));
  ASSERT_FALSE(m.empty());
  EXPECT_LT(std::stoi(m[1]), 256);

  asio::io_context ioc;
  std::vector<tcp::socket> crowd;
  for (int i = 0; i < 400; ++i) {
    crowd.emplace_back(ioc);
    crowd.back().open(tcp::v4());
    crowd.back().bind({asio::ip::make_address("127.0.0.3"), 0});
    crowd.back().connect({asio::ip::make_address("127.0.0.1"), p.port()});
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  double before = p.cpuSeconds();
  auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  // This is CPU time over elapsed time: 0.3 means 0.3 CPU seconds in one second. One thread
  // looping without pause would come near 1.
  double busy = (p.cpuSeconds() - before) /
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(busy, 0.3) << "the server spins with its descriptors used up";
  EXPECT_EQ(plainGet(p.port()), 200);
  EXPECT_EQ(p.terminate(std::chrono::seconds(10)), 0);
  // What the server wrote before exiting is still in the pipe. The returned text goes back to the
  // start, so the check below covers the whole run.
  const std::string& log = p.readUntil(std::regex("stopped"), &m, std::chrono::seconds(5));
  EXPECT_EQ(log.find("Too many open files"), std::string::npos) << log.substr(0, 2000);
}

// Requests on a few keep-alive connections, as fast as they are answered.
void flood(std::uint16_t port, int requests) {
  std::vector<std::thread> threads;
  // Each of the four threads waits for an answer before its next request, so 40000 requests make
  // 10000 in a row per connection.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([=] {
      asio::io_context ioc;
      beast::tcp_stream stream(ioc);
      stream.connect(tcp::endpoint{asio::ip::make_address("127.0.0.1"), port});
      // The buffer lives as long as the connection, because a read may take in bytes beyond the
      // response it returns.
      beast::flat_buffer buffer;
      for (int i = 0; i < requests / 4; ++i) {
        http::request<http::empty_body> req{http::verb::get, "/healthz", 11};
        req.set(http::field::host, "127.0.0.1");
        http::write(stream, req);
        http::response<http::string_body> res;
        http::read(stream, buffer, res);
      }
    });
  }
  for (auto& t : threads) t.join();
}

TEST(Exhaustion, AStandardErrorNobodyReadsNeitherStallsRequestsNorStop) {
  Program p({"--log-level", "info"});
  // Far more lines than the pipe and the server's queue hold together.
  flood(p.port(), 40000);
  EXPECT_EQ(plainGet(p.port()), 200);
  // Once someone reads again, the gap is reported.
  std::smatch m;
  p.readUntil(std::regex("log: (\\d+) lines dropped"), &m, std::chrono::seconds(10));
  ASSERT_FALSE(m.empty());
  EXPECT_GT(std::stol(m[1]), 0);
  // Stalled again, stop still completes.
  flood(p.port(), 20000);
  // Nothing reads the pipe while terminate() waits, so the server has to exit with its stderr
  // still blocked.
  EXPECT_EQ(p.terminate(std::chrono::seconds(10)), 0);
}

}  // namespace
