// Moving a game from SQLite to PostgreSQL with `cartasfc-server
// --import-sqlite`: afterwards a server on PostgreSQL answers every player
// exactly as the SQLite server did, and carries on the game from there.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cartas/server/postgres_storage.h"
#include "pg_cluster.h"
#include "support.h"

using namespace testing_server;
namespace fs = std::filesystem;

namespace {

// Runs `program` to its end; returns its exit code and output.
std::pair<int, std::string> runTool(const std::string& program,
                                    const std::vector<std::string>& args,
                                    const std::vector<std::string>& env) {
  fs::path out =
      fs::temp_directory_path() / ("cartas-import-" + std::to_string(::getpid()) + ".out");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::vector<char*> argv{const_cast<char*>(program.c_str())}, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
    throw std::runtime_error("cannot start " + program);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream f(out);
  std::stringstream ss;
  ss << f.rdbuf();
  fs::remove(out);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ss.str()};
}

std::pair<int, std::string> runProgram(const std::vector<std::string>& args,
                                       const std::vector<std::string>& env) {
  return runTool(CARTAS_SERVER_BINARY, args, env);
}

// Everything a player can read, as the server answers it.
std::string everythingOf(const TestServer& s, const std::string& id) {
  std::string all;
  for (const char* endpoint : {"crearIdentidad", "organizarMazo2", "descargarCamiseta",
                               "cartasClasificacion", "partidosCasa", "partidosFuera"})
    all += std::string(endpoint) + ": " + s.call(endpoint, "idJugador=" + id).body + "\n";
  return all;
}

void playAMatch(const TestServer& s, const std::string& id, int g1, int g2, long long coins) {
  ASSERT_EQ(s.call("crearPartido", "idJugador=" + id).status, 200);
  ASSERT_EQ(s.call("finalizarPartido",
                   "idJugador=" + id + "&g1=" + std::to_string(g1) + "&g2=" + std::to_string(g2) +
                       "&exp=" + std::to_string(100 * (g1 + 1)) +
                       "&resul=0&nivel=1&dinero=" + std::to_string(coins) + "&aumento=0")
                .status,
            200);
}

TEST(ImportSqlite, APostgresServerCarriesOnTheSameGame) {
  ScratchDatabase db;
  std::vector<std::string> ids = {newPlayerId(), newPlayerId(), newPlayerId()};
  std::map<std::string, std::string> before;
  long long soldPrice = 0;
  fs::path sqliteCopy =
      fs::temp_directory_path() / ("cartas-import-" + std::to_string(::getpid()) + ".db");
  {
    TestServer s;
    for (const auto& id : ids) ASSERT_EQ(s.call("crearIdentidad", "idJugador=" + id).status, 200);
    playAMatch(s, ids[0], 3, 1, 10300);
    playAMatch(s, ids[1], 0, 2, 10050);
    playAMatch(s, ids[0], 1, 1, 10420);
    ASSERT_EQ(s.call("cofre2", "idJugador=" + ids[2] + "&max=15&min=10&precio=7500").status, 200);
    auto squad = squadOf(s, ids[2]);
    // Not a card of the chest's price: a copy of the chest after that sale
    // could not be told from buying it again (see the resend rules).
    auto sold = std::find_if(squad.begin(), squad.end(),
                             [](const SquadCard& c) { return !c.lineup && c.price != 2500; });
    soldPrice = sold->price;
    squad.erase(sold);
    ASSERT_EQ(s.call("guardarMazo", squadQuery(ids[2], squad, 7500 + soldPrice)).status, 200);
    ASSERT_EQ(s.call("guardarCamiseta",
                     "idJugador=" + ids[1] + "&d1=4&c1=7&c2=9&nombre=Los%20de%20Siempre")
                  .status,
              200);
    ASSERT_EQ(
        s.call("comprobarFacebook", "idJugador=" + ids[1] + "&idJugadorFB=77" + ids[1]).status,
        200);
    for (const auto& id : ids) before[id] = everythingOf(s, id);
    // The server is idle: the file and its write-ahead log together are the game.
    fs::copy_file(s.databasePath(), sqliteCopy, fs::copy_options::overwrite_existing);
    fs::copy_file(s.databasePath() + "-wal", sqliteCopy.string() + "-wal",
                  fs::copy_options::overwrite_existing);
  }

  const std::vector<std::string> env = {"CARTAS_DATABASE=" + db.url()};
  auto [code, out] = runProgram({"--import-sqlite", sqliteCopy.string()}, env);
  ASSERT_EQ(code, 0) << out;
  EXPECT_NE(out.find("clubs: 10 rows"), std::string::npos) << out;
  EXPECT_NE(out.find("matches: 3 rows"), std::string::npos) << out;

  {
    TestServer s(false, [&](server::ServerOptions& o) {
      o.storage = server::openPostgresStorage(db.url(), 4);
      o.readsOnWorkers = true;
    });
    for (const auto& id : ids) EXPECT_EQ(everythingOf(s, id), before[id]) << id;
    // The game goes on: copies of writes made before the move are still
    // told apart, new rows take new ids, and the social bonus is still owed.
    EXPECT_EQ(s.call("cofre2", "idJugador=" + ids[2] + "&max=15&min=10&precio=7500").status, 200);
    EXPECT_EQ(squadOf(s, ids[2]).size(), 17u);
    EXPECT_EQ(s.call("cofre2", "idJugador=" + ids[2] +
                                   "&max=15&min=10&precio=" + std::to_string(5000 + soldPrice))
                  .status,
              200);
    EXPECT_EQ(squadOf(s, ids[2]).size(), 18u);
    playAMatch(s, ids[0], 2, 0, 10600);
    EXPECT_EQ(split(s.call("crearIdentidad", "idJugador=77" + ids[1]).body).num(5), 20000);
    std::string fresh = newPlayerId();
    EXPECT_EQ(s.call("crearIdentidad", "idJugador=" + fresh).status, 200);
    EXPECT_EQ(squadOf(s, fresh).size(), 17u);
  }

  // A database that already holds a game is refused, and left as it was.
  std::string clubs = db.scalar("SELECT count(*) FROM clubs");
  auto [again, message] = runProgram({"--import-sqlite", sqliteCopy.string()}, env);
  EXPECT_EQ(again, 1);
  EXPECT_NE(message.find("already holds a game"), std::string::npos) << message;
  EXPECT_EQ(db.scalar("SELECT count(*) FROM clubs"), clubs);
  fs::remove(sqliteCopy);
  fs::remove(sqliteCopy.string() + "-wal");
  fs::remove(sqliteCopy.string() + "-shm");
}

// The backup and restore that server/README.md gives for PostgreSQL, run as
// written: a dump taken while a server runs, restored into a new empty
// database, carries on the same game.
TEST(BackupAndRestore, APostgresDumpRestoredIntoAnEmptyDatabaseCarriesOnTheGame) {
  ScratchDatabase live, restored;
  std::vector<std::string> ids = {newPlayerId(), newPlayerId()};
  std::map<std::string, std::string> before;
  fs::path dump = fs::temp_directory_path() / ("cartas-dump-" + std::to_string(::getpid()));
  auto on = [](const ScratchDatabase& db) {
    return [&db](server::ServerOptions& o) {
      o.storage = server::openPostgresStorage(db.url(), 4);
      o.readsOnWorkers = true;
    };
  };
  {
    TestServer s(false, on(live));
    for (const auto& id : ids) ASSERT_EQ(s.call("crearIdentidad", "idJugador=" + id).status, 200);
    playAMatch(s, ids[0], 2, 1, 10300);
    ASSERT_EQ(s.call("cofre2", "idJugador=" + ids[1] + "&max=15&min=10&precio=7500").status, 200);
    for (const auto& id : ids) before[id] = everythingOf(s, id);
    auto [code, out] = runTool(CARTAS_PG_DUMP, {"-Fc", "-d", live.url(), "-f", dump.string()}, {});
    ASSERT_EQ(code, 0) << out;
  }
  auto [code, out] = runTool(CARTAS_PG_RESTORE, {"-d", restored.url(), dump.string()}, {});
  ASSERT_EQ(code, 0) << out;
  fs::remove(dump);
  TestServer s(false, on(restored));
  for (const auto& id : ids) EXPECT_EQ(everythingOf(s, id), before[id]) << id;
  // The copy of the chest bought before the dump is still told apart; new
  // rows take new ids.
  EXPECT_EQ(s.call("cofre2", "idJugador=" + ids[1] + "&max=15&min=10&precio=7500").status, 200);
  EXPECT_EQ(squadOf(s, ids[1]).size(), 18u);
  EXPECT_EQ(s.call("cofre2", "idJugador=" + ids[1] + "&max=15&min=10&precio=5000").status, 200);
  EXPECT_EQ(squadOf(s, ids[1]).size(), 19u);
  playAMatch(s, ids[0], 0, 0, 10400);
  std::string fresh = newPlayerId();
  EXPECT_EQ(s.call("crearIdentidad", "idJugador=" + fresh).status, 200);
  EXPECT_EQ(squadOf(s, fresh).size(), 17u);
}

}  // namespace
