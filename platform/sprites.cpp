/*
 * Indexes the sprite folders of an assets directory once, at construction, and answers later
 * lookups from that index. A folder counts only if it has a 0.svg with a readable width and
 * height, which stand for all its frames.
 */
#include "platform/sprites.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#ifndef CARTAS_SOURCE_ASSETS_DIR
#define CARTAS_SOURCE_ASSETS_DIR "assets"
#endif

namespace platform {
namespace fs = std::filesystem;

namespace {

// Reads width and height from the root element; nothing else of the SVG matters here.
bool svgSize(const fs::path& file, float& w, float& h) {
  std::ifstream in(file);
  if (!in) return false;
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  auto pos = head.find("<svg");
  if (pos == std::string::npos) return false;
  auto end = head.find('>', pos);
  // Cut at the tag's end, so that a child element's width is not taken for the picture's.
  std::string root = head.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
  // The leading space keeps "stroke-width" from matching; a unit is ignored, so "120px" reads as
  // 120.
  static const std::regex wre(R"(\swidth\s*=\s*["']([0-9.]+))");
  static const std::regex hre(R"(\sheight\s*=\s*["']([0-9.]+))");
  std::smatch m;
  if (!std::regex_search(root, m, wre)) return false;
  w = std::stof(m[1]);
  if (!std::regex_search(root, m, hre)) return false;
  h = std::stof(m[1]);
  return true;
}

}  // namespace

SpriteCatalog::SpriteCatalog(std::string assetsDir) : dir_(std::move(assetsDir)) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir_, ec)) {
    if (!entry.is_directory()) continue;
    // Frames are counted from 0 up to the first gap: files 0, 1 and 3 give two frames.
    SpriteInfo info;
    while (fs::exists(entry.path() / (std::to_string(info.frames) + ".svg"))) ++info.frames;
    if (info.frames == 0) continue;
    if (!svgSize(entry.path() / "0.svg", info.width, info.height)) continue;
    sprites_.emplace(entry.path().filename().string(), info);
  }
}

const SpriteInfo& SpriteCatalog::info(std::string_view name) const {
  // Unknown names get this shared entry, so the returned reference stays valid and callers can
  // test its frame count.
  static const SpriteInfo none{};
  auto it = sprites_.find(name);
  return it == sprites_.end() ? none : it->second;
}

std::string SpriteCatalog::framePath(std::string_view name, int frame) const {
  return (fs::path(dir_) / std::string(name) / (std::to_string(frame) + ".svg")).string();
}

std::string defaultAssetsDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // For /x/build/game this tries /x/build/assets, then /x/assets; failing both, the folder set
    // at build time is used.
    for (fs::path p : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"})
      if (fs::is_directory(p)) return p.string();
  }
  return CARTAS_SOURCE_ASSETS_DIR;
}

}  // namespace platform
