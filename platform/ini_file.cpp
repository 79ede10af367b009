#include "platform/ini_file.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_map>

#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace fs = std::filesystem;

namespace {

// strtod rather than from_chars, which libc++ 13 (the browser build's) lacks
// for floating point; what from_chars refuses is refused here too: a sign
// "+", leading blanks, hex floats, out-of-range values. The program never
// changes its locale, so the decimal point is always ".".
bool parseNumber(std::string_view s, double& out) {
  if (s.empty() || s.front() == '+' || std::isspace(static_cast<unsigned char>(s.front())))
    return false;
  if (s.find_first_of("xXpP") != std::string_view::npos) return false;
  const std::string text(s);
  char* end = nullptr;
  errno = 0;
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && errno != ERANGE && std::isfinite(out);
}

std::string escape(std::string_view v) {
  std::string out = "\"";
  for (char ch : v) {
    switch (ch) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        out += ch;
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
      case '\\':
        out += '\\';
        break;
      case '"':
        out += '"';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case '0':
        out += '\0';
        break;
      default:
        return false;
    }
  }
  return true;
}

}  // namespace

FileIniStore::FileIniStore(std::string folder, DebugLog* log)
    : folder_(std::move(folder)), log_(log) {}

std::string FileIniStore::path(std::string_view fileName) const {
  return (fs::path(folder_) / std::string(fileName)).string();
}

void FileIniStore::log(const std::string& line) {
  if (log_) log_->trace(line);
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
  // Where each key of the current section stands, so that a repeated key
  // replaces the earlier one without a walk over all the keys before it.
  std::unordered_map<std::string, std::size_t> where;
  Section* current = nullptr;
  std::size_t at = 0;
  while (at < content.size()) {
    std::size_t end = content.find('\n', at);
    if (end == std::string::npos) end = content.size();
    std::string_view line(content.data() + at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      auto close = line.find(']');
      where.clear();
      if (close == std::string_view::npos) {
        current = nullptr;
        continue;
      }
      out.push_back(Section{std::string(line.substr(1, close - 1)), {}});
      current = &out.back();
      continue;
    }
    auto eq = line.find('=');
    if (!current || eq == std::string_view::npos || eq == 0) continue;
    std::string key(line.substr(0, eq));
    std::string_view raw = line.substr(eq + 1);
    Value v;
    if (!raw.empty() && raw.front() == '"') {
      if (!unescape(raw, v.text)) continue;
      v.isText = true;
    } else if (parseNumber(raw, v.number)) {
      // Kept as written: an id stored as a bare number reads back as its own
      // digits, not as what a double makes of them.
      v.text = std::string(raw);
    } else {
      continue;
    }
    auto [it, fresh] = where.try_emplace(key, current->keys.size());
    if (fresh)
      current->keys.emplace_back(std::move(key), std::move(v));
    else
      current->keys[it->second].second = std::move(v);
  }
  return out;
}

std::string FileIniStore::serialise(const std::vector<Section>& sections) {
  std::string out;
  for (const auto& s : sections) {
    out += "[" + s.name + "]\n";
    for (const auto& [k, v] : s.keys) {
      out += k;
      out += '=';
      out += v.isText ? escape(v.text) : !v.text.empty() ? v.text : formatNumber(v.number);
      out += '\n';
    }
  }
  return out;
}

FileIniStore::File& FileIniStore::load(const std::string& fileName) {
  auto [it, fresh] = files_.try_emplace(fileName);
  File& f = it->second;
  if (!fresh) return f;
  // O_NOFOLLOW is not wanted here: a save folder may be reached through links.
  std::ifstream in(path(fileName), std::ios::binary);
  if (!in) return f;
  f.present = true;
  std::string content(kMaxFileBytes, '\0');
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  content.resize(static_cast<std::size_t>(in.gcount()));
  if (content.size() == kMaxFileBytes && in.peek() != std::char_traits<char>::eof()) {
    // Cut: the line the cap fell in is not whole, so it is not read.
    const auto last = content.rfind('\n');
    content.resize(last == std::string::npos ? 0 : last + 1);
    log("save file " + fileName + " is over " + std::to_string(kMaxFileBytes) +
        " bytes; the rest is not read");
  }
  f.sections = parse(content);
  return f;
}

void FileIniStore::open(std::string_view fileName) {
  if (open_) close();
  file_ = std::string(fileName);
  current_ = &load(file_);
  open_ = true;
  dirty_ = false;
}

bool FileIniStore::writeThrough(const std::string& fileName, const std::string& data,
                                std::string& error) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const std::string target = path(fileName);
  // A new name of our own, made exclusively: nothing already there (a link, a
  // leftover file or folder) is opened, followed or overwritten.
  std::string temp = target + ".XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? std::strerror(errno) : "short write";
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  bool ok = done == data.size();
  if (ok && ::fsync(fd) != 0) {
    error = std::strerror(errno);
    ok = false;
  }
  ::close(fd);
  if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
    error = std::strerror(errno);
    ok = false;
  }
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

void FileIniStore::close() {
  if (!open_) return;
  open_ = false;
  if (!dirty_) return;
  dirty_ = false;
  current_->present = true;
  std::string error;
  if (!writeThrough(file_, serialise(current_->sections), error))
    log("save file " + file_ + " not written: " + error);
}

FileIniStore::Value* FileIniStore::find(std::string_view section, std::string_view key) {
  if (!current_) return nullptr;
  for (auto& s : current_->sections)
    if (s.name == section)
      for (auto& [k, v] : s.keys)
        if (k == key) return &v;
  return nullptr;
}

void FileIniStore::put(std::string_view section, std::string_view key, Value v) {
  if (!current_) return;  // only within an open group
  dirty_ = true;
  if (Value* old = find(section, key)) {
    *old = std::move(v);
    return;
  }
  for (auto& s : current_->sections)
    if (s.name == section) {
      s.keys.emplace_back(std::string(key), std::move(v));
      return;
    }
  current_->sections.push_back(Section{std::string(section), {}});
  current_->sections.back().keys.emplace_back(std::string(key), std::move(v));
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
  if (v->isText || !v->text.empty()) return v->text;
  return formatNumber(v->number);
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
  auto it = files_.find(std::string(fileName));
  if (it != files_.end()) return it->second.present;
  std::error_code ec;
  return fs::exists(path(fileName), ec);
}

void FileIniStore::remove(std::string_view fileName) {
  std::error_code ec;
  fs::remove(path(fileName), ec);
  if (ec) log("save file " + std::string(fileName) + " not removed: " + ec.message());
  // Gone for the run whatever the disk did: a later write starts a fresh file.
  File& f = files_[std::string(fileName)];
  f.present = false;
  f.sections.clear();
}

}  // namespace platform
