#pragma once

namespace platform {

// Where the 1024x768 logical screen sits inside an output of any size: one
// uniform scale and the offsets of the centred picture, bars on the other axis.
struct Letterbox {
  float scale = 1;
  int offsetX = 0, offsetY = 0;
  int width = 1024, height = 768;  // the picture in output pixels

  static Letterbox fit(int outputWidth, int outputHeight);

  // Output pixel -> logical point (may fall outside the screen on the bars).
  void toLogical(float px, float py, float& lx, float& ly) const;
  // Logical point -> output pixel, unrounded.
  float outX(float lx) const { return offsetX + lx * scale; }
  float outY(float ly) const { return offsetY + ly * scale; }
};

// Window coordinates (points, as SDL reports the mouse) -> logical point, for a
// window whose drawable has outputWidth x outputHeight pixels (they differ on
// high-density displays).
void windowToLogical(const Letterbox& lb, int windowWidth, int windowHeight, int outputWidth,
                     int outputHeight, float wx, float wy, float& lx, float& ly);

// The window's size at start: the logical screen's, or, where the usable area
// of the display (less the window's frame) is smaller, the largest size of the
// same aspect that fits in it.
void startWindowSize(int usableWidth, int usableHeight, int frameWidth, int frameHeight, int& width,
                     int& height);

}  // namespace platform
