// Where the 4:3 picture goes in the window, and the whole-number scales that keep its pixels crisp.
#pragma once

namespace vk {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct ScaleFactors {
  int x = 1, y = 1;
  friend bool operator==(const ScaleFactors&, const ScaleFactors&) = default;
};

// The largest whole multiple of 640x480 that fits an area of width x height; at least 1.
int WindowScale(int width, int height);

// The largest 4:3 rectangle that fits an output of width x height, centred, the rest left as black borders.
PixelRect FitPicture(int width, int height);

// The smallest whole factors that bring a source picture to at least the destination's size each way.
ScaleFactors UpscaleFactors(int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight);

}  // namespace vk
