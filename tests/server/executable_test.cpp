// The standalone program: its settings, its refusal to run half-configured,
// and a clean stop on SIGTERM.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "support.h"

extern char** environ;

using namespace testing_server;

namespace {

// A started server process and the read end of the pipe that carries its output. Despite the name,
// standard output arrives there too.
struct Child {
  pid_t pid = -1;
  int stderrFd = -1;
};

// Starts the server binary with exactly the given arguments and variables. Nothing is inherited
// from the test's own environment, so a setting on the developer's machine cannot alter a result.
// The caller owns the descriptor and must reap the process through exitCode.
Child spawn(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> argv, envp;
  // The arrays only borrow the strings' memory, and posix_spawn wants mutable pointers, hence the
  // casts. Both arrays must end in a null pointer.
  argv.push_back(const_cast<char*>(CARTAS_SERVER_BINARY));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  Child c;
  if (posix_spawn(&c.pid, CARTAS_SERVER_BINARY, &actions, nullptr, argv.data(), envp.data()) != 0)
    throw std::runtime_error("spawn");
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to give up its write end. Otherwise the pipe would stay open after the child
  // exits, and readUntil would wait for ever instead of seeing the end of the output.
  close(fds[1]);
  c.stderrFd = fds[0];
  return c;
}

// Reads the child's output until `pattern` matches or the output ends.
std::string readUntil(int fd, const std::regex& pattern, std::smatch* match = nullptr) {
  // A match result holds iterators into the searched text, so that text must outlive the call. The
  // next call on this thread clears it, so captures have to be used before then.
  static thread_local std::string seen;
  seen.clear();
  char buf[4096];
  for (;;) {
    std::smatch m;
    // The whole text is searched again after each read, so a line that arrives in two pieces is
    // still found.
    if (std::regex_search(seen, m, pattern)) {
      if (match) *match = m;
      return seen;
    }
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return seen;
    seen.append(buf, static_cast<std::size_t>(n));
  }
}

// Waits for the child to end. Death by a signal becomes 128 plus its number, for example 143 for
// SIGTERM (15), so it cannot be taken for a clean 0.
int exitCode(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(Executable, HelpNamesEverySettingAndItsEnvironmentVariable) {
  Child c = spawn({"--help"}, {});
  // The help text is read up to the end of the line that mentions SIGTERM. Settings printed after
  // that line could be missed by the search below.
  std::string out = readUntil(c.stderrFd, std::regex("SIGTERM.*\\n"));
  EXPECT_EQ(exitCode(c.pid), 0);
  for (const char* s : {"--address",      "CARTAS_ADDRESS",     "--port",
                        "CARTAS_PORT",    "--database",         "CARTAS_DATABASE",
                        "--tls-cert",     "CARTAS_TLS_CERT",    "--tls-key",
                        "CARTAS_TLS_KEY", "--plain-http",       "CARTAS_PLAIN_HTTP",
                        "--access-file",  "CARTAS_ACCESS_FILE", "CARTAS_ACCESS_VALUE",
                        "--log-level",    "CARTAS_LOG_LEVEL",   "--self-signed",
                        "--threads",      "--max-connections",  "--idle-timeout"})
    EXPECT_NE(out.find(s), std::string::npos) << s;
}

TEST(Executable, RefusesToStartHalfConfigured) {
  auto dir = std::filesystem::temp_directory_path() / ("cartas-exe-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string db = (dir / "x.db").string();
  struct Case {
    std::vector<std::string> args, env;
  };
  const Case cases[] = {
      {{"--port", "0", "--database", db, "--self-signed", dir.string()}, {}},  // no access value
      {{"--port", "0", "--database", db}, {"CARTAS_ACCESS_VALUE=kAlt0"}},      // no TLS choice
      {{"--port", "0", "--database", db, "--plain-http", "--self-signed", dir.string()},
       {"CARTAS_ACCESS_VALUE=kAlt0"}},
      {{"--port", "banana", "--database", db, "--plain-http"}, {"CARTAS_ACCESS_VALUE=kAlt0"}},
      {{"--no-such-flag"}, {"CARTAS_ACCESS_VALUE=kAlt0"}},
  };
  for (const Case& c : cases) {
    Child child = spawn(c.args, c.env);
    std::string out = readUntil(child.stderrFd, std::regex("$^"));
    // Code 2 marks a refusal over settings; a crash by signal would give more than 128.
    EXPECT_EQ(exitCode(child.pid), 2) << out;
    EXPECT_EQ(out.find("kAlt0"), std::string::npos);
    close(child.stderrFd);
  }
  // The cases share one database path, so a single check at the end shows that none of them got as
  // far as creating the file.
  EXPECT_FALSE(std::filesystem::exists(db));
  std::filesystem::remove_all(dir);
}

TEST(Executable, ServesOverTlsAndStopsCleanlyOnSigterm) {
  auto dir = std::filesystem::temp_directory_path() / ("cartas-exe2-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The file ends in a newline, while the request below sends the bare value, so the server must
  // drop the line end when reading it.
  std::ofstream(dir / "access") << kAccess << "\n";
  // Port 0 lets the system choose a free port. The test learns the number from the log line, which
  // also tells it that the server is listening.
  Child c = spawn({"--port", "0", "--database", (dir / "g.db").string(), "--self-signed",
                   (dir / "tls").string(), "--access-file", (dir / "access").string()},
                  {"CARTAS_LOG_LEVEL=info"});
  std::smatch m;
  std::string out = readUntil(c.stderrFd, std::regex("listening on 127\\.0\\.0\\.1:(\\d+)"), &m);
  ASSERT_FALSE(m.empty()) << out;
  auto port = static_cast<std::uint16_t>(std::stoi(m[1]));
  std::ifstream certFile(dir / "tls" / "server-cert.pem");
  std::string cert((std::istreambuf_iterator<char>(certFile)), {});
  Client client(port, cert);
  std::string id = newPlayerId();
  Response r =
      client.get(std::string(kGame) + "crearIdentidad.php?valid=" + kAccess + "&idJugador=" + id);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(split(r.body).size(), 6u);

  // While it runs, the key and the database are readable by their owner only.
  for (const char* file : {"tls/server-key.pem", "g.db", "g.db-wal", "g.db-shm"}) {
    auto perms = std::filesystem::status(dir / file).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none)
        << file;
  }

  // Exit code 0 shows that the server handled the signal and ended by itself; the signal's default
  // action would give 143. The remaining output must hold the request's log line, without the
  // access value or the player id.
  kill(c.pid, SIGTERM);
  std::string rest = readUntil(c.stderrFd, std::regex("stopped"));
  EXPECT_EQ(exitCode(c.pid), 0);
  EXPECT_NE(rest.find("endpoint=crearIdentidad status=200"), std::string::npos) << rest;
  EXPECT_EQ(rest.find(kAccess), std::string::npos);
  EXPECT_EQ(rest.find(id), std::string::npos);
  EXPECT_NE(rest.find("stopped"), std::string::npos);
  close(c.stderrFd);
  std::filesystem::remove_all(dir);
}

}  // namespace
