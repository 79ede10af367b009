#pragma once
#include <map>
#include <string>
#include <string_view>

namespace platform {

struct SpriteInfo {
  int frames = 0;   // 0 when the sprite does not exist
  float width = 0;  // logical size at scale 1
  float height = 0;
};

// Knows every sprite's frame count and logical size without decoding any image:
// assets/<Name>/<frame>.svg, size from the SVG root's width and height. Headless
// runs and the real renderer share it, so bounding boxes agree everywhere.
class SpriteCatalog {
 public:
  explicit SpriteCatalog(std::string assetsDir);
  const SpriteInfo& info(std::string_view name) const;
  std::string framePath(std::string_view name, int frame) const;
  const std::string& assetsDir() const { return dir_; }
  const std::map<std::string, SpriteInfo, std::less<>>& all() const { return sprites_; }

 private:
  std::string dir_;
  std::map<std::string, SpriteInfo, std::less<>> sprites_;
};

// The assets folder: beside the executable when installed, else the source tree's.
std::string defaultAssetsDir();

}  // namespace platform
