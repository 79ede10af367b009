#include "platform/social/social_standin.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace platform {

namespace {
bool esIdValido(const std::string& s) {
  if (s.size() != 16 || s[0] == '0') return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}
}  // namespace

SocialStandIn::SocialStandIn(std::string folder) : folder_(std::move(folder)) {
  user_ = cargarOCrearUsuario();
}

std::string SocialStandIn::cargarOCrearUsuario() {
  const std::filesystem::path file = std::filesystem::path(folder_) / kArchivo;
  {
    std::ifstream in(file);
    std::string line;
    if (in && std::getline(in, line) && esIdValido(line)) return line;
  }
  // Digits only, first one not 0: the id becomes the player id, which the game
  // and the server hold as a text of decimal digits.
  std::random_device rd;
  std::mt19937_64 gen((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
  std::uniform_int_distribution<int> digit(0, 9), first(1, 9);
  std::string id(1, static_cast<char>('0' + first(gen)));
  while (id.size() < 16) id += static_cast<char>('0' + digit(gen));
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  const std::filesystem::path temp = file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << id << '\n';
  }
  std::filesystem::rename(temp, file, ec);
  // Even when the folder cannot be written this run keeps one user throughout.
  return id;
}

std::string SocialStandIn::stateName(LoginState s) const {
  switch (s) {
    case LoginState::Authorised:
      return "authorised";
    case LoginState::Idle:
      return "idle";
    case LoginState::Failed:
      return "failed";
    case LoginState::Denied:
      return "denied";
    case LoginState::InProgress:
      return "in progress";
  }
  return "unknown";
}

void SocialStandIn::requestLogin(const std::vector<std::string>&, int) {
  if (state_ == LoginState::Authorised || state_ == LoginState::InProgress) return;
  state_ = LoginState::InProgress;
  loginFrames_ = kFramesLogin;
}

void SocialStandIn::graphRequest(const std::string& path, const std::string& method,
                                 const GraphMap&, std::shared_ptr<GraphMap> target) {
  // Only the profile of the user is known here; any other request never answers.
  if (path != "me" || method != "GET" || !target) return;
  graphs_.push_back({target, kFramesGraph});
}

std::string SocialStandIn::userId() {
  return state_ == LoginState::Authorised ? user_ : std::string();
}

void SocialStandIn::tick() {
  if (state_ == LoginState::InProgress && --loginFrames_ <= 0) state_ = LoginState::Authorised;
  std::vector<Pendiente> quedan;
  for (auto& p : graphs_) {
    if (--p.frames > 0) {
      quedan.push_back(p);
      continue;
    }
    auto target = p.target.lock();
    // A request made before the login was authorised gets nothing, as with a
    // real service; the game then keeps checking an empty map.
    if (target && state_ == LoginState::Authorised) {
      (*target)["id"] = user_;
      (*target)["first_name"] = kNombre;
    }
  }
  graphs_.swap(quedan);
}

}  // namespace platform
