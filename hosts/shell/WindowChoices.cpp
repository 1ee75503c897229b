// How a window opens by its remembered choices, on every host.
#include "hosts/shell/WindowChoices.h"

#include <algorithm>

#include "platform/ScreenState.h"

namespace vk {

ScaleFactors OpeningWindowSize(const WindowSettings& remembered, int roomWidth, int roomHeight) {
  if (remembered.width > 0 && remembered.height > 0) {
    return {std::min(remembered.width, roomWidth), std::min(remembered.height, roomHeight)};
  }
  return OpeningSize(roomWidth, roomHeight);
}

WindowSettings AsOpened(const WindowSettings& remembered, int width, int height) {
  WindowSettings opened = remembered;
  opened.width = width;
  opened.height = height;
  return opened;
}

WindowSettings WithOptions(WindowSettings opened, const WindowOptions& options) {
  if (options.wholeScale) opened.wholeScale = *options.wholeScale;
  return opened;
}

PixelRect FitByChoices(const WindowSettings& settings, int width, int height, int sourceHeight) {
  return settings.wholeScale ? FitWholePicture(kScreenWidth, sourceHeight, width, height) : FitPicture(width, height);
}

}  // namespace vk
