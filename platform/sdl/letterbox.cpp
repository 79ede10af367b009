/*
 * Works out where the logical screen lies in an output and converts points back to it. fit()
 * yields the scale and offsets that toLogical() undoes; windowToLogical() first turns window
 * points into output pixels. startWindowSize() stands apart and uses integers only.
 */
#include "platform/sdl/letterbox.h"

#include <algorithm>
#include <cmath>

#include "platform/types.h"

namespace platform {

Letterbox Letterbox::fit(int outputWidth, int outputHeight) {
  Letterbox lb;
  // The default scale of 1 stays, so toLogical() does not divide by zero.
  if (outputWidth <= 0 || outputHeight <= 0) return lb;
  // For 1920x1080 the ratios are 1.875 and 1.40625; the smaller wins, giving a 1440x1080 picture
  // with offsetX 240.
  lb.scale = std::min(static_cast<float>(outputWidth) / kScreenWidth,
                      static_cast<float>(outputHeight) / kScreenHeight);
  // The picture fills the limiting axis exactly; rounding the other one keeps
  // whole-pixel bars, split evenly.
  lb.width = std::min(outputWidth, static_cast<int>(std::lround(kScreenWidth * lb.scale)));
  lb.height = std::min(outputHeight, static_cast<int>(std::lround(kScreenHeight * lb.scale)));
  lb.offsetX = (outputWidth - lb.width) / 2;
  lb.offsetY = (outputHeight - lb.height) / 2;
  return lb;
}

void Letterbox::toLogical(float px, float py, float& lx, float& ly) const {
  lx = (px - offsetX) / scale;
  ly = (py - offsetY) / scale;
}

void windowToLogical(const Letterbox& lb, int windowWidth, int windowHeight, int outputWidth,
                     int outputHeight, float wx, float wy, float& lx, float& ly) {
  // An empty window counts as one pixel per point.
  float rx = windowWidth > 0 ? static_cast<float>(outputWidth) / windowWidth : 1.0f;
  float ry = windowHeight > 0 ? static_cast<float>(outputHeight) / windowHeight : 1.0f;
  lb.toLogical(wx * rx, wy * ry, lx, ly);
}

void startWindowSize(int usableWidth, int usableHeight, int frameWidth, int frameHeight, int& width,
                     int& height) {
  width = kScreenWidth;
  height = kScreenHeight;
  const int w = usableWidth - frameWidth, h = usableHeight - frameHeight;
  if (w <= 0 || h <= 0 || (w >= kScreenWidth && h >= kScreenHeight)) return;
  // Whole pixels, rounded down so that the window never spills over.
  if (static_cast<long>(w) * kScreenHeight <= static_cast<long>(h) * kScreenWidth) {
    width = w;
    height = static_cast<int>(static_cast<long>(w) * kScreenHeight / kScreenWidth);
  } else {
    // Height limits here: 1366x698 gives 698 * 1024 / 768, a width of 930.
    height = h;
    width = static_cast<int>(static_cast<long>(h) * kScreenWidth / kScreenHeight);
  }
}

}  // namespace platform
