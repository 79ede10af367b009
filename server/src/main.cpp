// cartasfc-server: the game server as a standalone program.

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "cartas/server/open_storage.h"
#include "cartas/server/postgres_storage.h"
#include "cartas/server/server.h"
#include "cartas/server/tls.h"

namespace {

// The defaults named here are repeated as literals in main's value_or calls, so a changed default
// must be edited in both places. The exception is --squad-memory, whose default main takes from
// kDefaultSquadMemory.
constexpr const char* kHelp = R"(Usage: cartasfc-server [options]

Serves the Cartas FC game endpoints under /resources/prueba/kalto/ and a
health check at /healthz. Every option can also be given by the environment
variable shown; a flag wins over the environment.

  --address ADDR        listen address (CARTAS_ADDRESS, default 127.0.0.1;
                        use 0.0.0.0 to listen on every interface)
  --port N              listen port (CARTAS_PORT, default 8443; 0 = any free)
  --database DB         where the game is kept (CARTAS_DATABASE, default
                        ./cartasfc.db): an SQLite file (a path, or sqlite:PATH),
                        created on first start; or a PostgreSQL address
                        postgresql://USER@HOST[:PORT]/NAME that several servers
                        can share. Keep its password in ~/.pgpass (or
                        PGPASSFILE), not on the command line.
  --db-connections N    PostgreSQL connections at most (CARTAS_DB_CONNECTIONS,
                        default 16)
  --squad-memory N      squads an SQLite server keeps in memory for the squad
                        read (CARTAS_SQUAD_MEMORY, default 32768; about 4 KB
                        each with its reply; 0 = none, every read reads the
                        file)
  --import-sqlite PATH  copy the game in the SQLite file PATH into the empty
                        PostgreSQL database given by --database, then exit
  --tls-cert PATH       PEM certificate chain (CARTAS_TLS_CERT)
  --tls-key PATH        PEM private key (CARTAS_TLS_KEY)
  --self-signed DIR     make (once) and use a self-signed certificate for
                        127.0.0.1/localhost kept in DIR (CARTAS_SELF_SIGNED_DIR);
                        for development and benchmarks
  --plain-http          serve plain HTTP, for use behind a TLS-terminating
                        proxy only (CARTAS_PLAIN_HTTP=1)
  --access-file PATH    file whose first line is the access value every request
                        must carry as "valid" (CARTAS_ACCESS_FILE); or set the
                        value itself in CARTAS_ACCESS_VALUE. There is no flag
                        for the value itself: command lines are visible to
                        every user of the machine.
  --web-root DIR        also serve the static files of DIR (the game built for
                        browsers by scripts/build-web) from the same origin
                        (CARTAS_WEB_ROOT); read once at start
  --log-level LEVEL     error, warn, info (one line per request) or debug
                        (CARTAS_LOG_LEVEL, default info)
  --log-format FORMAT   plain, or json for one JSON object a line
                        (CARTAS_LOG_FORMAT, default plain)
  --admin-port N        serve /metrics (Prometheus), /readyz and /healthz over
                        plain HTTP on this port (CARTAS_ADMIN_PORT; off by
                        default; 0 = any free; never the game's port)
  --admin-address ADDR  address of that listener (CARTAS_ADMIN_ADDRESS,
                        default 127.0.0.1)
  --drain-seconds S     on a stop, keep serving this long with /readyz
                        answering 503 before closing, so that a load balancer
                        moves players away first (CARTAS_DRAIN_SECONDS, default 0)
  --threads N           network threads (CARTAS_THREADS, default 4)
  --workers N           threads for write requests, which mostly wait for a
                        shared disk flush; more than sign-ups arriving at once,
                        or other writes wait for a thread (CARTAS_WORKERS,
                        default 128)
  --max-connections N   open connections at most (CARTAS_MAX_CONNECTIONS, default 4096;
                        lowered to what the open-file limit allows)
  --max-connections-per-address N
                        open connections from one client address, or one IPv6
                        /64 (CARTAS_MAX_CONNECTIONS_PER_ADDRESS, default 64)
  --unknown-ids-per-minute N
                        requests naming ids with no account that one address may
                        make a minute; past that it gets 429 for five minutes
                        (CARTAS_UNKNOWN_IDS_PER_MINUTE, default 30; 0 = no limit)
  --new-accounts-per-hour N
                        new accounts one address may make an hour, after a first
                        ten (CARTAS_NEW_ACCOUNTS_PER_HOUR, default 60; 0 = no limit)
  --idle-timeout SEC    close a connection idle this long (CARTAS_IDLE_TIMEOUT, default 30)
  --help                show this text

Exactly one of --tls-cert/--tls-key, --self-signed or --plain-http is needed.
SIGTERM or SIGINT stops the server cleanly.
)";

// The common soft limit of 1,024 open files is far below what a server with
// thousands of connections needs, and the hard limit is ours to take.
void raiseDescriptorLimit() {
  // Lifts the soft limit to the hard one and nothing more. If the limits cannot be read, or the
  // soft one is already at the top, there is nothing to do.
  rlimit rl{};
  if (getrlimit(RLIMIT_NOFILE, &rl) != 0 || rl.rlim_cur == rl.rlim_max) return;
  rl.rlim_cur = rl.rlim_max;
  // A refusal is not treated as an error: the program goes on with the soft limit it had.
  setrlimit(RLIMIT_NOFILE, &rl);
}

// Exits with 2 for a wrong command line, where main's catch blocks return 1 for a failure at work.
// Since it never returns, callers may use a value straight after the check that would have ended
// here.
[[noreturn]] void usageError(const std::string& message) {
  std::cerr << "cartasfc-server: " << message << "\nTry --help.\n";
  std::exit(2);
}

// Reads the whole text as a decimal number within lo to hi, or ends the program through
// usageError. The callers' narrowing casts rely on that range.
long number(const std::string& name, const std::string& text, long lo, long hi) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  // "80x" leaves end at the x and is refused. An empty text leaves end on the terminator, so it
  // needs its own test. A number too large for long comes back as the largest long, which the
  // range check then refuses.
  if (text.empty() || *end != '\0' || v < lo || v > hi)
    usageError(name + " must be a number from " + std::to_string(lo) + " to " + std::to_string(hi));
  return v;
}

}  // namespace

// Settings are gathered first, environment then flags, and checked while copied into
// ServerOptions. Only then are secrets read, signals blocked, the storage opened and the server
// started. An import leaves early, before the access value and TLS settings are looked at.
int main(int argc, char** argv) {
  // A null env marks an option that can only be given as a flag. Where takesValue is false, the
  // flag's presence is the whole message.
  struct Opt {
    const char* flag;
    const char* env;
    bool takesValue;
  };
  // An option missing from this table is refused as unknown, and its get() would find nothing.
  // CARTAS_ACCESS_VALUE is left out on purpose of the help text's rule that the value has no flag;
  // it is read directly further down.
  const Opt known[] = {
      {"--address", "CARTAS_ADDRESS", true},
      {"--port", "CARTAS_PORT", true},
      {"--database", "CARTAS_DATABASE", true},
      {"--tls-cert", "CARTAS_TLS_CERT", true},
      {"--db-connections", "CARTAS_DB_CONNECTIONS", true},
      {"--squad-memory", "CARTAS_SQUAD_MEMORY", true},
      {"--import-sqlite", nullptr, true},
      {"--tls-key", "CARTAS_TLS_KEY", true},
      {"--self-signed", "CARTAS_SELF_SIGNED_DIR", true},
      {"--plain-http", "CARTAS_PLAIN_HTTP", false},
      {"--access-file", "CARTAS_ACCESS_FILE", true},
      {"--log-level", "CARTAS_LOG_LEVEL", true},
      {"--threads", "CARTAS_THREADS", true},
      {"--workers", "CARTAS_WORKERS", true},
      {"--max-connections", "CARTAS_MAX_CONNECTIONS", true},
      {"--idle-timeout", "CARTAS_IDLE_TIMEOUT", true},
      {"--max-connections-per-address", "CARTAS_MAX_CONNECTIONS_PER_ADDRESS", true},
      {"--unknown-ids-per-minute", "CARTAS_UNKNOWN_IDS_PER_MINUTE", true},
      {"--new-accounts-per-hour", "CARTAS_NEW_ACCOUNTS_PER_HOUR", true},
      {"--log-format", "CARTAS_LOG_FORMAT", true},
      {"--admin-port", "CARTAS_ADMIN_PORT", true},
      {"--admin-address", "CARTAS_ADMIN_ADDRESS", true},
      {"--drain-seconds", "CARTAS_DRAIN_SECONDS", true},
      {"--web-root", "CARTAS_WEB_ROOT", true}};
  // Keyed by flag name for both sources. The environment goes in first, so a flag parsed later
  // overwrites it: with CARTAS_PORT=9000 and --port 8443 the server gets 8443.
  std::map<std::string, std::string> values;
  for (const Opt& o : known)
    if (const char* v = o.env ? std::getenv(o.env) : nullptr) values[o.flag] = v;
  // The map no longer tells where a value came from, so the database given on the command line is
  // kept apart. The password warning below must not fire for CARTAS_DATABASE.
  std::optional<std::string> databaseFlag;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kHelp;
      return 0;
    }
    std::string value;
    bool inlineValue = false;
    // Splits at the first equals sign only, so --port=9000 becomes --port and 9000, while a
    // database address with a further equals sign in it stays whole.
    if (auto eq = arg.find('='); eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    const Opt* opt = nullptr;
    for (const Opt& o : known)
      if (arg == o.flag) opt = &o;
    if (!opt) usageError("unknown option " + arg);
    // The next argument is taken as the value whatever it looks like, and the extra step of i
    // keeps it from being parsed as an option. With "--port --threads" the port text is
    // "--threads", which number() later refuses.
    if (opt->takesValue && !inlineValue) {
      if (i + 1 >= argc) usageError(arg + " needs a value");
      value = argv[++i];
    }
    // A repeated option replaces the earlier one. A flag without a value is stored as "1", the
    // same text the help gives for its environment variable.
    values[arg] = opt->takesValue ? value : "1";
    if (arg == "--database") databaseFlag = value;
  }
  // Gives nullopt only when neither source named the option. A variable that is set but empty
  // counts as given, so value_or does not put the default in its place; for a numeric option
  // number() then refuses the empty text.
  auto get = [&](const char* flag) -> std::optional<std::string> {
    auto it = values.find(flag);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };

  server::ServerOptions o;
  o.address = get("--address").value_or("127.0.0.1");
  // The range check comes before the narrowing: without it 65536 would wrap to port 0, which means
  // any free port.
  o.port = static_cast<std::uint16_t>(number("--port", get("--port").value_or("8443"), 0, 65535));
  std::string database = get("--database").value_or("cartasfc.db");
  int dbConnections =
      static_cast<int>(number("--db-connections", get("--db-connections").value_or("16"), 1, 1000));
  // The default takes the same road through number() as a given value, so kDefaultSquadMemory has
  // to stay within 0 to 16000000 or a start without the option would fail.
  auto squadMemory = static_cast<std::size_t>(number(
      "--squad-memory", get("--squad-memory").value_or(std::to_string(server::kDefaultSquadMemory)),
      0, 16000000));
  // Only a warning: the start goes on with the address as given.
  if (databaseFlag && server::holdsPassword(*databaseFlag))
    std::cerr << "cartasfc-server: warning: the password in --database can be read by every user "
                 "of this machine; use ~/.pgpass, PGPASSFILE or CARTAS_DATABASE instead\n";
  // The import is a run of its own that ends in a return on both paths. It needs no access value
  // and no certificate because it sits above those checks.
  if (auto from = get("--import-sqlite")) {
    if (!server::isPostgresSetting(database))
      usageError(
          "--import-sqlite needs --database (or CARTAS_DATABASE) to name a PostgreSQL database");
    try {
      std::cout << "copying " << *from << " into " << server::describeDatabaseSetting(database)
                << "\n";
      for (const auto& [table, rows] : server::importSqlite(*from, database))
        std::cout << "  " << table << ": " << rows << " rows\n";
      std::cout << "done\n";
      return 0;
    } catch (const std::exception& e) {
      std::cerr << "cartasfc-server: " << e.what() << "\n";
      return 1;
    }
  }
  o.ioThreads = static_cast<int>(number("--threads", get("--threads").value_or("4"), 1, 64));
  o.workerThreads = static_cast<int>(number("--workers", get("--workers").value_or("128"), 1, 256));
  o.maxConnections = static_cast<std::size_t>(
      number("--max-connections", get("--max-connections").value_or("4096"), 1, 1000000));
  o.maxConnectionsPerClient = static_cast<std::size_t>(
      number("--max-connections-per-address", get("--max-connections-per-address").value_or("64"),
             1, 1000000));
  o.unknownIdsPerMinute = static_cast<int>(number(
      "--unknown-ids-per-minute", get("--unknown-ids-per-minute").value_or("30"), 0, 1000000));
  o.newAccountsPerHour = static_cast<int>(
      number("--new-accounts-per-hour", get("--new-accounts-per-hour").value_or("60"), 0, 1000000));
  o.idleTimeout =
      std::chrono::seconds(number("--idle-timeout", get("--idle-timeout").value_or("30"), 1, 3600));
  o.webRoot = get("--web-root").value_or("");
  // Names are matched exactly, so "INFO" is refused. The last branch does not return, so no
  // unknown name slips through with a default level.
  std::string level = get("--log-level").value_or("info");
  if (level == "error")
    o.logLevel = server::LogLevel::kError;
  else if (level == "warn")
    o.logLevel = server::LogLevel::kWarn;
  else if (level == "info")
    o.logLevel = server::LogLevel::kInfo;
  else if (level == "debug")
    o.logLevel = server::LogLevel::kDebug;
  else
    usageError("--log-level must be error, warn, info or debug");
  std::string format = get("--log-format").value_or("plain");
  if (format == "plain")
    o.logFormat = server::LogFormat::kPlain;
  else if (format == "json")
    o.logFormat = server::LogFormat::kJson;
  else
    usageError("--log-format must be plain or json");
  o.adminAddress = get("--admin-address").value_or("127.0.0.1");
  // Without the option adminPort stays unset, which is different from 0, meaning any free port.
  // Giving 0 for both ports passes the check below, as each then asks for a free port; giving 8443
  // for both is refused.
  if (auto admin = get("--admin-port")) {
    o.adminPort = static_cast<std::uint16_t>(number("--admin-port", *admin, 0, 65535));
    // The players' port carries no operator pages, whatever the addresses.
    if (*o.adminPort != 0 && *o.adminPort == o.port)
      usageError("--admin-port must differ from --port");
  }
  o.drainTime = std::chrono::seconds(
      number("--drain-seconds", get("--drain-seconds").value_or("0"), 0, 3600));

  // The variable can also switch the option off: "0" or an empty text counts as not given, and any
  // other text turns plain HTTP on.
  auto plain = get("--plain-http");
  o.plainHttp = plain && *plain != "0" && !plain->empty();
  auto cert = get("--tls-cert"), key = get("--tls-key"), selfSigned = get("--self-signed");
  // Certificate and key count as one choice, so giving both makes 1. Adding --plain-http makes 2
  // and giving none makes 0, and both are refused. A certificate without its key also makes 1 and
  // is caught later, where the files are read.
  int tlsChoices = (o.plainHttp ? 1 : 0) + (selfSigned ? 1 : 0) + ((cert || key) ? 1 : 0);
  if (tlsChoices != 1)
    usageError("give exactly one of --tls-cert with --tls-key, --self-signed or --plain-http");

  // Failures thrown from here on, be it by reading files, opening the storage or starting the
  // server, end in one message and status 1.
  try {
    // The file wins when both it and CARTAS_ACCESS_VALUE are given; the variable is then not
    // looked at.
    if (auto file = get("--access-file")) {
      std::string text = server::readTextFile(*file);
      // Cuts at the first carriage return or newline, so "abc\r\n" gives "abc". Without a line end
      // the search returns npos and substr keeps the whole text.
      o.accessValue = text.substr(0, text.find_first_of("\r\n"));
    } else if (const char* v = std::getenv("CARTAS_ACCESS_VALUE")) {
      o.accessValue = v;
    }
    // Catches a missing setting as well as an empty variable or a file whose first line is blank.
    if (o.accessValue.empty())
      usageError("no access value: use --access-file or CARTAS_ACCESS_VALUE");
    if (cert || key) {
      // Has to stand before the two reads, which dereference both optionals.
      if (!cert || !key) usageError("--tls-cert and --tls-key go together");
      o.certificatePem = server::readTextFile(*cert);
      o.privateKeyPem = server::readTextFile(*key);
    } else if (selfSigned) {
      auto pair = server::loadOrCreateSelfSigned(*selfSigned);
      o.certificatePem = pair.certificatePem;
      o.privateKeyPem = pair.privateKeyPem;
    }

    // Block the stop signals in every thread; one thread waits for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // A new thread inherits the mask of its creator, so this must come before the storage and the
    // server can start threads. A thread made earlier could receive SIGTERM with its default
    // action and end the process without srv.stop().
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the peer has closed then fails with an error instead of killing the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    // Done before the server is built, since the connection maximum is lowered to what the
    // open-file limit allows.
    raiseDescriptorLimit();

    o.storage = server::openStorage(database, dbConnections, squadMemory);
    o.readsOnWorkers = server::isPostgresSetting(database);
    // The options are moved from here on, so nothing below may read o.
    server::Server srv(std::move(o));
    srv.start();
    int received = 0;
    // The main thread sleeps here for as long as the server runs. A stop signal that arrived
    // during start-up is not lost: being blocked it stays pending, and sigwait takes it at once.
    sigwait(&stopSignals, &received);
    srv.stop();
    return 0;
  } catch (const std::exception& e) {
    // By now unwinding has destroyed whatever was built inside the try block, the server included.
    std::cerr << "cartasfc-server: " << e.what() << "\n";
    return 1;
  }
}
