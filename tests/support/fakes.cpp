/*
 * Stands in for the sound, server, log, text dialog and social login of the platform, so a test
 * decides what comes back and can read what the game asked for. Calls from the game are recorded
 * at once, while server completions and dialog answers wait in queues until the game polls.
 * ScriptedServer parses each address into an endpoint and a decoded query, then looks for a script
 * under that endpoint; one without a script goes to the forward client if there is one, and
 * otherwise gets no reply by itself.
 */
#include "tests/support/fakes.h"

#include <algorithm>

namespace testing_support {

// Loops stay in a set until stopAll(), so starting one twice still counts as one playing. A sound
// played once is recorded but never reported by isPlaying(). Without a frameSource the frame is 0.
void FakeAudio::play(std::string_view sound, bool loop) {
  events_.push_back({std::string(sound), loop, frameSource ? frameSource() : 0});
  if (loop) loops_.insert(std::string(sound));
}

void FakeAudio::stopAll() {
  events_.push_back({"", false, frameSource ? frameSource() : 0});
  loops_.clear();
}

int FakeAudio::timesPlayed(std::string_view sound) const {
  return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                        [&](const Event& e) { return e.name == sound; }));
}

namespace {
// Gives -1 for a character that is not a hex digit, which decode() uses to tell a real escape from
// a plain "%".
int hexval(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
std::string decode(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The length test comes first so the two digits are never read past the end. "%20" gives 2 *
    // 16 + 0 = 32, a space; a cut or malformed escape such as "%2" stays as typed, and "+" is not
    // turned into a space.
    if (s[i] == '%' && i + 2 < s.size() + 0 && hexval(s[i + 1]) >= 0 && hexval(s[i + 2]) >= 0) {
      out += static_cast<char>(hexval(s[i + 1]) * 16 + hexval(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}
}  // namespace

// Returns the first match. The marker for an absent key lets a test tell it from a parameter sent
// empty.
std::string ScriptedServer::Request::value(std::string_view key) const {
  for (const auto& [k, v] : query)
    if (k == key) return v;
  return "<missing>";
}

std::vector<std::string> ScriptedServer::Request::keys() const {
  std::vector<std::string> out;
  for (const auto& kv : query) out.push_back(kv.first);
  return out;
}

ScriptedServer::Request ScriptedServer::parse(int id, const std::string& url) {
  Request r;
  r.id = id;
  r.url = url;
  auto q = url.find('?');
  std::string path = url.substr(0, q);
  auto slash = path.rfind('/');
  std::string file = path.substr(slash == std::string::npos ? 0 : slash + 1);
  // ".../guardarCamiseta.php?d1=14" is filed under "guardarCamiseta", the name scripts are
  // registered with.
  if (file.size() > 4 && file.substr(file.size() - 4) == ".php") file.resize(file.size() - 4);
  r.endpoint = file;
  if (q != std::string::npos) {
    std::string_view rest = std::string_view(url).substr(q + 1);
    while (!rest.empty()) {
      // The split on "&" and "=" is done before decoding, so an escaped separator stays inside its
      // value. A part without "=" becomes a key with an empty value.
      auto amp = rest.find('&');
      std::string_view part = rest.substr(0, amp);
      auto eq = part.find('=');
      r.query.emplace_back(decode(part.substr(0, eq)),
                           eq == std::string_view::npos ? "" : decode(part.substr(eq + 1)));
      if (amp == std::string_view::npos) break;
      rest.remove_prefix(amp + 1);
    }
  }
  return r;
}

void ScriptedServer::on(const std::string& endpoint, std::string body) {
  handlers_[endpoint] = [body](const Request&) { return std::optional<Reply>(Reply{body, 0, 0}); };
}

void ScriptedServer::on(const std::string& endpoint, Handler handler) {
  handlers_[endpoint] = std::move(handler);
}

// A handler that returns nothing, unlike no handler at all, also keeps the request from being
// forwarded.
void ScriptedServer::silence(const std::string& endpoint) {
  handlers_[endpoint] = [](const Request&) { return std::optional<Reply>(); };
}

// The id is not checked against the requests made, so a test can answer a silenced one late or
// send a completion nobody asked for.
void ScriptedServer::complete(int id, int status, std::string body) {
  pending_.push_back({platform::HttpEvent{id, status, std::move(body)}, 0});
}

int ScriptedServer::get(const std::string& url) {
  int id = ++next_;
  Request r = parse(id, url);
  // Recorded before the script is looked up, so silenced and unscripted requests show up in
  // requestsTo() and last() too.
  requests_.push_back(r);
  auto it = handlers_.find(r.endpoint);
  if (it == handlers_.end()) {
    // The real client numbers its requests itself; the map lets poll() give the completion back
    // under the id returned here.
    if (forward_) forwarded_[forward_->get(url)] = id;
    return id;
  }
  if (auto reply = it->second(r))
    pending_.push_back({platform::HttpEvent{id, reply->status, reply->body}, reply->delayFrames});
  return id;
}

void ScriptedServer::poll(std::vector<platform::HttpEvent>& out) {
  if (forward_) {
    std::vector<platform::HttpEvent> real;
    forward_->poll(real);
    for (auto& e : real) {
      auto it = forwarded_.find(e.id);
      // A completion with no entry in the map is dropped. The entry is erased on first use, so a
      // repeat of the same real id is dropped as well.
      if (it == forwarded_.end()) continue;
      e.id = it->second;
      forwarded_.erase(it);
      out.push_back(std::move(e));
    }
  }
  std::deque<Pending> later;
  for (auto& p : pending_) {
    // A delay of 0 is delivered at this poll; a delay of 2 is held for two polls and delivered at
    // the third. Those held keep their order.
    if (p.wait-- > 0)
      later.push_back(std::move(p));
    else
      out.push_back(std::move(p.event));
  }
  pending_.swap(later);
}

std::vector<ScriptedServer::Request> ScriptedServer::requestsTo(std::string_view endpoint) const {
  std::vector<Request> out;
  for (const auto& r : requests_)
    if (r.endpoint == endpoint) out.push_back(r);
  return out;
}

// The pointer leads into the request list, so a later get() or clearRequests() can invalidate it.
// Read it before running more frames.
const ScriptedServer::Request* ScriptedServer::last(std::string_view endpoint) const {
  for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
    if (it->endpoint == endpoint) return &*it;
  return nullptr;
}

bool CaptureLog::has(std::string_view line) const {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int FakeDialog::open(const std::string& prompt, const std::string& defaultText,
                     std::size_t maxLetters) {
  int id = next_++;
  opened_.push_back({id, prompt, defaultText, maxLetters});
  return id;
}

void FakeDialog::poll(std::vector<platform::DialogEvent>& out) {
  for (auto& e : pending_) out.push_back(std::move(e));
  pending_.clear();
}

void FakeDialog::answer(int id, bool confirmed, std::string text) {
  pending_.push_back({id, confirmed, std::move(text)});
}

// Ids start at 1, so with nothing opened the answer carries 0, an id that open() never gave out.
void FakeDialog::answerLast(bool confirmed, std::string text) {
  answer(opened_.empty() ? 0 : opened_.back().id, confirmed, std::move(text));
}

std::string ScriptedSocial::stateName(platform::LoginState s) const {
  switch (s) {
    case platform::LoginState::Authorised:
      return "authorised";
    case platform::LoginState::Idle:
      return "idle";
    case platform::LoginState::Failed:
      return "failed";
    case platform::LoginState::Denied:
      return "denied";
    case platform::LoginState::InProgress:
      return "in progress";
  }
  // Reached for a value outside the listed states.
  return "unknown";
}

void ScriptedSocial::requestLogin(const std::vector<std::string>&, int mode) {
  // The mode is stored before the callback runs, so onLogin already sees this request counted. The
  // state changes only if the test changes it.
  loginModes.push_back(mode);
  if (onLogin) onLogin(*this);
}

void ScriptedSocial::graphRequest(const std::string& path, const std::string& method,
                                  const platform::GraphMap&,
                                  std::shared_ptr<platform::GraphMap> target) {
  graphs.push_back({path, method, std::move(target)});
}

void ScriptedSocial::answerGraph(const platform::GraphMap& fields) {
  // The fields are written into the map shared with the caller, which sees them at once; keys not
  // named keep their values. With no request or no target nothing happens.
  if (graphs.empty() || !graphs.back().target) return;
  for (const auto& [k, v] : fields) (*graphs.back().target)[k] = v;
}

}  // namespace testing_support
