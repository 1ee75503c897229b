// The picture's place and scales in the window.
#include "hosts/picture/PictureFit.h"

#include <algorithm>

#include "platform/ScreenState.h"

namespace vk {

namespace {

// Works out in whole numbers where the picture goes and how each output pixel samples it.
// FitPicture is the common fallback: OpeningSize and FitWholePicture turn to it when not even one
// whole multiple fits. SampleAxis handles one axis at a time and rounds its copy count up with
// this helper, which needs a positive divisor: 1000 over 640 gives 2.
int CeilDiv(int a, int b) {
  return (a + b - 1) / b;
}

}  // namespace

int WindowScale(int width, int height) {
  return std::max(1, std::min(width / kScreenWidth, height / kScreenHeight));
}

ScaleFactors OpeningSize(int width, int height) {
  if (width >= kScreenWidth && height >= kScreenHeight) {
    const int scale = WindowScale(width, height);
    return {kScreenWidth * scale, kScreenHeight * scale};
  }
  const PixelRect fit = FitPicture(width, height);
  // FitPicture gives an empty rectangle for a room without area, so the size is held to at least
  // 1x1.
  return {std::max(1, fit.width), std::max(1, fit.height)};
}

PixelRect FitPicture(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  PixelRect rect;
  // Cross-multiplied comparison with 4:3: a wider output is limited by its height, a narrower one
  // by its width. The added 1 and 2 below round to the nearest pixel, so height 101 gives width
  // 405 / 3 = 135.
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

PixelRect FitWholePicture(int sourceWidth, int sourceHeight, int width, int height) {
  if (sourceWidth <= 0 || sourceHeight <= 0) return {};
  const int scale = std::min(width / sourceWidth, height / sourceHeight);
  if (scale < 1) return FitPicture(width, height);
  const int fitWidth = sourceWidth * scale, fitHeight = sourceHeight * scale;
  return {(width - fitWidth) / 2, (height - fitHeight) / 2, fitWidth, fitHeight};
}

ScaleFactors UpscaleFactors(int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight) {
  return {std::max(1, CeilDiv(destinationWidth, sourceWidth)), std::max(1, CeilDiv(destinationHeight, sourceHeight))};
}

std::vector<AxisSample> SampleAxis(int sourceLength, int outputLength) {
  std::vector<AxisSample> samples(static_cast<std::size_t>(std::max(0, outputLength)));
  if (sourceLength <= 0 || outputLength <= 0) return samples;
  // For 640 shown as 960, each pixel is doubled to 1280. Output pixel 1 then has position 2880
  // over scale 1920: widened pixel 1, weight 128, halfway between source pixels 0 and 1.
  const int copies = std::max(1, CeilDiv(outputLength, sourceLength));
  const long widened = static_cast<long>(sourceLength) * copies;
  for (int x = 0; x < outputLength; ++x) {
    // The centre of output pixel x in widened pixels, less half a pixel: (2x + 1) * widened / (2 * output) - 1/2,
    // kept as a fraction position / scale.
    const long position = (2L * x + 1) * widened - outputLength;
    const long scale = 2L * outputLength;
    AxisSample& sample = samples[static_cast<std::size_t>(x)];
    if (position <= 0) continue;  // before the first widened pixel's centre: that pixel
    long widenedPixel = position / scale;
    long weight = ((position % scale) * 256 + scale / 2) / scale;
    // A fraction rounded up to 256 would not fit the 8-bit weight, so it becomes the next pixel at
    // weight 0.
    if (weight == 256) {
      ++widenedPixel;
      weight = 0;
    }
    // Nothing lies beyond the last widened pixel to blend with. Stopping here also guarantees that
    // a sample with a weight has a valid `from` + 1.
    if (widenedPixel >= widened - 1) {
      sample.from = static_cast<std::uint16_t>(sourceLength - 1);
      continue;
    }
    const long from = widenedPixel / copies;
    sample.from = static_cast<std::uint16_t>(from);
    // Between two copies of the same source pixel there is nothing to blend.
    if ((widenedPixel + 1) / copies != from) sample.weight = static_cast<std::uint8_t>(weight);
  }
  return samples;
}

}  // namespace vk
