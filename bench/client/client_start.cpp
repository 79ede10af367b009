// Process start to the first presented frame of the main menu, and what an
// idle menu then costs, for the real client (window, sound, embedded server).
//
// The parent starts the client as a child process again and again, with and
// without an audio device, and takes the time from just before fork() to the
// child's first menu frame (both read CLOCK_MONOTONIC). The child is the real
// client run with one extra rule: stop after the first menu frame, or, for
// the idle figure, stay on the menu and report the process's CPU time over a
// few seconds. Every run shares one save folder, as a player's device does:
// the first run is the very first start, the rest are the usual ones.
//
// Needs a display (run it under xvfb-run, see bench/README.md).
#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/client.h"
#include "game/shell/salas.h"
#include "platform/engine.h"

namespace {

double monotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double cpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto ms = [](const timeval& v) { return v.tv_sec * 1e3 + v.tv_usec / 1e3; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

std::string rendererName() {
  SDL_Window* w = SDL_GetWindowFromID(1);
  SDL_Renderer* r = w ? SDL_GetRenderer(w) : nullptr;
  SDL_RendererInfo info{};
  if (!r || SDL_GetRendererInfo(r, &info) != 0) return "?";
  return info.name;
}

// The client itself, told when to stop. Prints one line on stdout.
int child(double idleSeconds) {
  bool reached = false;
  double menuAt = 0, cpuFrom = 0, wallFrom = 0;
  constexpr double kSettleMs = 2000;  // the music and the first frames' work done
  app::RunOptions o;
  o.keepRunning = [&](platform::Engine& e) {
    if (!reached) {
      if (e.room() != game::r_menu) return true;
      reached = true;
      menuAt = monotonicMs();
      if (idleSeconds <= 0) {
        std::printf("menu %.3f %s\n", menuAt, rendererName().c_str());
        return false;
      }
      return true;
    }
    const double now = monotonicMs();
    if (wallFrom == 0) {
      if (now - menuAt < kSettleMs) return true;
      wallFrom = now;
      cpuFrom = cpuMs();
      return true;
    }
    if (now - wallFrom < idleSeconds * 1e3) return true;
    std::printf("idle %.2f %s\n", 100.0 * (cpuMs() - cpuFrom) / (now - wallFrom), rendererName().c_str());
    return false;
  };
  const int rc = app::play(o);
  std::fflush(stdout);
  return rc;
}

struct Result {
  double value = -1;
  std::string renderer;
};

// Runs this program as a child client; returns what it printed, the start
// figure as milliseconds since just before the fork.
Result runChild(const char* self, const char* audioDriver, double idleSeconds) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const double t0 = monotonicMs();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    setenv("SDL_AUDIODRIVER", audioDriver, 1);
    std::string idle = std::to_string(idleSeconds);
    execl(self, self, "--child", idle.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char buf[256];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  char kind[16] = {}, renderer[64] = {};
  double v = 0;
  if (std::sscanf(out.c_str(), "%15s %lf %63s", kind, &v, renderer) != 3) return {};
  if (std::strcmp(kind, "menu") == 0) v -= t0;
  return Result{v, renderer};
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

// A save file of a player who has been here before and linked the social
// account, so the start goes straight from the identity check to the menu.
void seedSaveFolder(const std::filesystem::path& data) {
  const auto folder = data / "CartasFC" / "CartasFC";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "set.vkz") << "[CONFIG]\nidJugador=\"4223122026101010\"\nfb=1\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) return child(std::atof(argv[2]));
  const int runs = argc >= 2 ? std::max(2, std::atoi(argv[1])) : 7;
  const double idleSeconds = argc >= 3 ? std::atof(argv[2]) : 5;

  char tmpl[] = "/tmp/cartasfc-start-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::filesystem::path data = tmpl;
  seedSaveFolder(data);
  setenv("XDG_DATA_HOME", tmpl, 1);

  std::printf("%-26s %10s %14s %10s  %s\n", "audio", "first run", "median of rest", "runs", "renderer");
  const char* modes[][2] = {{"none", "no device"}, {"dummy", "SDL dummy device"}};
  bool firstEver = true;
  for (const auto& m : modes) {
    std::vector<double> rest;
    double first = -1;
    std::string renderer;
    for (int i = 0; i < runs; ++i) {
      Result r = runChild(argv[0], m[0], 0);
      if (r.value < 0) {
        std::fprintf(stderr, "run %d with audio %s: no menu frame\n", i, m[0]);
        continue;
      }
      renderer = r.renderer;
      if (i == 0) first = r.value;
      else rest.push_back(r.value);
    }
    std::printf("%-26s %8.0f ms %11.0f ms %10d  %s%s\n", m[1], first, median(rest), runs, renderer.c_str(),
                firstEver ? "  (first run: the very first start of the device)" : "");
    firstEver = false;
  }
  if (idleSeconds > 0) {
    Result r = runChild(argv[0], "dummy", idleSeconds);
    std::printf("idle menu, %.0f s after a 2 s settle: %.1f %% of one core (%s)\n", idleSeconds, r.value,
                r.renderer.c_str());
  }
  std::filesystem::remove_all(data);
  return 0;
}
