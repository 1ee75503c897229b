// How a window opens by its remembered choices, on every host.
#include "hosts/shell/WindowChoices.h"

#include <algorithm>

#include "platform/ScreenState.h"

namespace vk {

// Works out the window's opening size and the picture's place in it from one set of choices. A
// remembered size counts only when both sides are above 0, and the frame then plays no part.
ScaleFactors OpeningWindowSize(const WindowSettings& choices, int roomWidth, int roomHeight, int frameWidth,
                               int frameHeight) {
  if (choices.width > 0 && choices.height > 0) {
    return {std::min(choices.width, roomWidth), std::min(choices.height, roomHeight)};
  }
  // A negative frame size counts as 0, so it cannot enlarge the room: 1000 wide with a frame of 16
  // leaves 984, with -8 still 1000.
  const int width = roomWidth - std::max(0, frameWidth), height = roomHeight - std::max(0, frameHeight);
  if (choices.wholeScale) return OpeningSize(width, height);
  const PixelRect fit = FitPicture(width, height);
  // Keeps each side at 1 or more, even when the frame takes the whole room.
  return {std::max(1, fit.width), std::max(1, fit.height)};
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
