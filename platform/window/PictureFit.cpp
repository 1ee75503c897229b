// The picture's place and scales in the window.
#include "platform/window/PictureFit.h"

#include <algorithm>

#include "platform/ScreenState.h"

namespace vk {

namespace {

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

// 1920x1080 gives min(3, 2) = 2; an area smaller than 640x480 gives 0, raised to 1.
int WindowScale(int width, int height) { return std::max(1, std::min(width / kScreenWidth, height / kScreenHeight)); }

PixelRect FitPicture(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  PixelRect rect;
  // Cross-multiplying compares the shapes without fractions: 1920x1080 gives 5760 >= 4320, so the
  // height limits and the picture is 1440x1080 at x = 240.
  if (width * 3 >= height * 4) {
    rect.height = height;
    rect.width = std::min(width, (height * 4 + 1) / 3);
  } else {
    rect.width = width;
    rect.height = std::min(height, (width * 3 + 2) / 4);
  }
  rect.x = (width - rect.width) / 2;
  rect.y = (height - rect.height) / 2;
  return rect;
}

ScaleFactors UpscaleFactors(int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight) {
  // Rounding up, 640x480 shown at 1000x750 gets factors 2 and 2.
  return {std::max(1, CeilDiv(destinationWidth, sourceWidth)), std::max(1, CeilDiv(destinationHeight, sourceHeight))};
}

}  // namespace vk
