#include "platform/ini_file.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace fs = std::filesystem;

namespace {

bool parseNumber(std::string_view s, double& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e && std::isfinite(out);
}

std::string escape(std::string_view v) {
  std::string out = "\"";
  for (char ch : v) {
    switch (ch) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default: out += ch;
    }
  }
  out += '"';
  return out;
}

bool unescape(std::string_view v, std::string& out) {
  if (v.size() < 2 || v.front() != '"' || v.back() != '"') return false;
  out.clear();
  for (std::size_t i = 1; i + 1 < v.size(); ++i) {
    char ch = v[i];
    if (ch == '"') return false;
    if (ch != '\\') {
      out += ch;
      continue;
    }
    if (++i + 1 > v.size() - 1) return false;
    switch (v[i]) {
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '0': out += '\0'; break;
      default: return false;
    }
  }
  return true;
}

}  // namespace

FileIniStore::FileIniStore(std::string folder) : folder_(std::move(folder)) {}

std::string FileIniStore::path(std::string_view fileName) const {
  return (fs::path(folder_) / std::string(fileName)).string();
}

std::string FileIniStore::formatNumber(double v) {
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

std::vector<FileIniStore::Section> FileIniStore::parse(const std::string& content) {
  std::vector<Section> out;
  std::istringstream in(content);
  std::string line;
  Section* current = nullptr;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      auto close = line.find(']');
      if (close == std::string::npos) {
        current = nullptr;
        continue;
      }
      out.push_back(Section{line.substr(1, close - 1), {}});
      current = &out.back();
      continue;
    }
    auto eq = line.find('=');
    if (!current || eq == std::string::npos || eq == 0) continue;
    std::string key = line.substr(0, eq);
    std::string_view raw = std::string_view(line).substr(eq + 1);
    Value v;
    if (!raw.empty() && raw.front() == '"') {
      if (!unescape(raw, v.text)) continue;
      v.isText = true;
    } else if (!parseNumber(raw, v.number)) {
      continue;
    }
    bool replaced = false;
    for (auto& [k, old] : current->keys)
      if (k == key) {
        old = v;
        replaced = true;
      }
    if (!replaced) current->keys.emplace_back(std::move(key), std::move(v));
  }
  return out;
}

std::string FileIniStore::serialise(const std::vector<Section>& sections) {
  std::string out;
  for (const auto& s : sections) {
    out += "[" + s.name + "]\n";
    for (const auto& [k, v] : s.keys)
      out += k + "=" + (v.isText ? escape(v.text) : formatNumber(v.number)) + "\n";
  }
  return out;
}

void FileIniStore::open(std::string_view fileName) {
  if (open_) close();
  file_ = std::string(fileName);
  open_ = true;
  dirty_ = false;
  sections_.clear();
  std::ifstream in(path(file_), std::ios::binary);
  if (!in) return;
  std::ostringstream ss;
  ss << in.rdbuf();
  sections_ = parse(ss.str());
}

void FileIniStore::close() {
  if (!open_) return;
  open_ = false;
  if (!dirty_) return;
  dirty_ = false;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const std::string target = path(file_);
  const std::string temp = target + ".tmp";
  const std::string data = serialise(sections_);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;  // a failed write goes unreported, as the game expects
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  bool ok = done == data.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok) {
    ::unlink(temp.c_str());
    return;
  }
  if (std::rename(temp.c_str(), target.c_str()) != 0) ::unlink(temp.c_str());
}

FileIniStore::Value* FileIniStore::find(std::string_view section, std::string_view key) {
  for (auto& s : sections_)
    if (s.name == section)
      for (auto& [k, v] : s.keys)
        if (k == key) return &v;
  return nullptr;
}

void FileIniStore::put(std::string_view section, std::string_view key, Value v) {
  dirty_ = true;
  if (Value* old = find(section, key)) {
    *old = std::move(v);
    return;
  }
  for (auto& s : sections_)
    if (s.name == section) {
      s.keys.emplace_back(std::string(key), std::move(v));
      return;
    }
  sections_.push_back(Section{std::string(section), {}});
  sections_.back().keys.emplace_back(std::string(key), std::move(v));
}

double FileIniStore::readReal(std::string_view section, std::string_view key, double def) {
  const Value* v = find(section, key);
  if (!v) return def;
  if (!v->isText) return v->number;
  // A text that is a plain decimal number reads as that number; any other text
  // reads as missing.
  double n;
  return parseNumber(v->text, n) ? n : def;
}

std::string FileIniStore::readString(std::string_view section, std::string_view key,
                                     std::string_view def) {
  const Value* v = find(section, key);
  if (!v) return std::string(def);
  return v->isText ? v->text : formatNumber(v->number);
}

void FileIniStore::writeReal(std::string_view section, std::string_view key, double value) {
  Value v;
  v.number = value;
  put(section, key, std::move(v));
}

void FileIniStore::writeString(std::string_view section, std::string_view key,
                               std::string_view value) {
  Value v;
  v.isText = true;
  v.text = std::string(value);
  put(section, key, std::move(v));
}

bool FileIniStore::exists(std::string_view fileName) {
  std::error_code ec;
  return fs::exists(path(fileName), ec);
}

void FileIniStore::remove(std::string_view fileName) {
  std::error_code ec;
  fs::remove(path(fileName), ec);
  if (open_ && fileName == file_) sections_.clear();
}

}  // namespace platform
