// Where the 4:3 picture goes in the window, and the whole-number scales that keep its pixels crisp.
#pragma once

#include <cstdint>
#include <vector>

namespace vk {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Also a size, as width x and height y.
struct ScaleFactors {
  int x = 1, y = 1;
  friend bool operator==(const ScaleFactors&, const ScaleFactors&) = default;
};

// The largest whole multiple of 640x480 that fits an area of width x height; at least 1.
int WindowScale(int width, int height);

// The window's opening size with whole-number scaling in a room of width x height: the largest whole multiple of
// 640x480 that fits, or in a room smaller than that the largest 4:3 size that fits it.
ScaleFactors OpeningSize(int width, int height);

// The largest 4:3 rectangle that fits an output of width x height, centred, the rest left as black borders.
PixelRect FitPicture(int width, int height);

// For whole-number scaling: the source picture at the largest whole multiple of its size that fits, centred,
// so every pixel is a square of the same size. An output smaller than the source gets FitPicture's.
PixelRect FitWholePicture(int sourceWidth, int sourceHeight, int width, int height);

// The smallest whole factors that bring a source picture to at least the destination's size each way.
ScaleFactors UpscaleFactors(int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight);

// Where one output pixel along an axis takes its colour: source pixel `from`, blended `weight`/256 of the way
// to source pixel `from` + 1 (weight 0: that pixel alone).
struct AxisSample {
  std::uint16_t from = 0;
  std::uint8_t weight = 0;
  friend bool operator==(const AxisSample&, const AxisSample&) = default;
};

// The samples of `outputLength` pixels showing `sourceLength`: the source widened by whole copies of each pixel
// to at least the output's length, then brought to the output's length by a linear step. At a whole multiple
// every pixel is copied; otherwise only an output pixel that straddles two source pixels is blended, so the
// picture stays as sharp as it can at that size.
std::vector<AxisSample> SampleAxis(int sourceLength, int outputLength);

}  // namespace vk
