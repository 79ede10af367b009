#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/http.h"
#include "platform/social_login.h"
#include "platform/text_dialog.h"

namespace testing_support {

// Every sound the game asked for, in order.
class FakeAudio : public platform::Audio {
 public:
  struct Event {
    std::string name;  // empty for a stop-all
    bool loop = false;
    long frame = 0;
  };
  void play(std::string_view sound, bool loop) override;
  void stopAll() override;
  bool isPlaying(std::string_view sound) const override {
    return loops_.count(std::string(sound)) > 0;
  }

  const std::vector<Event>& events() const { return events_; }
  int timesPlayed(std::string_view sound) const;
  void clear() { events_.clear(); }
  std::function<long()> frameSource;

 private:
  std::vector<Event> events_;
  std::set<std::string> loops_;
};

// The game server as a script: replies per endpoint, every request recorded.
class ScriptedServer : public platform::HttpClient {
 public:
  struct Request {
    int id = 0;
    std::string url;
    std::string endpoint;                                    // e.g. "crearIdentidad"
    std::vector<std::pair<std::string, std::string>> query;  // decoded, in order
    std::string value(std::string_view key) const;
    std::vector<std::string> keys() const;
  };
  struct Reply {
    std::string body;
    int status = 0;
    int delayFrames = 0;  // polls to wait before the completion arrives
  };
  using Handler = std::function<std::optional<Reply>(const Request&)>;

  // A fixed reply, arriving at the next poll.
  void on(const std::string& endpoint, std::string body);
  void on(const std::string& endpoint, Handler handler);
  // No answer at all for this endpoint.
  void silence(const std::string& endpoint);
  // Endpoints without a script go here (a real client on loopback), if set.
  void forwardTo(platform::HttpClient* real) { forward_ = real; }

  // A completion for any id, delivered at the next poll.
  void complete(int id, int status, std::string body);

  int get(const std::string& url) override;
  void poll(std::vector<platform::HttpEvent>& out) override;

  const std::vector<Request>& requests() const { return requests_; }
  std::vector<Request> requestsTo(std::string_view endpoint) const;
  const Request* last(std::string_view endpoint) const;
  void clearRequests() { requests_.clear(); }

  static Request parse(int id, const std::string& url);

 private:
  struct Pending {
    platform::HttpEvent event;
    int wait;
  };
  std::map<std::string, Handler> handlers_;
  std::vector<Request> requests_;
  std::deque<Pending> pending_;
  std::map<int, int> forwarded_;  // real id -> our id
  platform::HttpClient* forward_ = nullptr;
  int next_ = 100;
};

class FixedClock : public platform::Clock {
 public:
  platform::LocalTime time{2026, 3, 5, 9, 7, 3};
  platform::LocalTime now() override { return time; }
};

class CaptureLog : public platform::DebugLog {
 public:
  void trace(std::string_view line) override { lines.emplace_back(line); }
  bool has(std::string_view line) const;
  std::vector<std::string> lines;
};

// The text dialog as the test answers it.
class FakeDialog : public platform::TextDialog {
 public:
  struct Opened {
    int id;
    std::string prompt, defaultText;
    std::size_t maxLetters;
  };
  int open(const std::string& prompt, const std::string& defaultText,
           std::size_t maxLetters = 0) override;
  void poll(std::vector<platform::DialogEvent>& out) override;
  bool isOpen() const override { return false; }  // answered by the test, never modal
  void answer(int id, bool confirmed, std::string text);
  void answerLast(bool confirmed, std::string text);
  const std::vector<Opened>& opened() const { return opened_; }

 private:
  std::vector<Opened> opened_;
  std::vector<platform::DialogEvent> pending_;
  int next_ = 1;
};

// The social login facility with outcomes the test sets.
class ScriptedSocial : public platform::SocialLogin {
 public:
  void initialise() override { ++initialised; }
  platform::LoginState state() override { return loginState; }
  std::string stateName(platform::LoginState s) const override;
  void requestLogin(const std::vector<std::string>& permissions, int mode) override;
  void graphRequest(const std::string& path, const std::string& method,
                    const platform::GraphMap& params,
                    std::shared_ptr<platform::GraphMap> target) override;
  std::string userId() override { return user; }

  platform::LoginState loginState = platform::LoginState::Idle;
  std::string user = "1000200030004000";
  int initialised = 0;
  std::vector<int> loginModes;  // one entry per login request
  // Runs on each login request, e.g. to move the state on.
  std::function<void(ScriptedSocial&)> onLogin;
  struct Graph {
    std::string path, method;
    std::shared_ptr<platform::GraphMap> target;
  };
  std::vector<Graph> graphs;
  // Fills the map of the latest graph request, as a reply arriving would.
  void answerGraph(const platform::GraphMap& fields);
};

}  // namespace testing_support
