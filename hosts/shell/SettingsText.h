// The window's remembered choices, full screen or not, its size, whole-number scaling, and the text of the small
// file that keeps them, the same on every host.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vk {

// The largest side a window's remembered size may have; anything larger is taken as this.
constexpr int kLargestRememberedSide = 8192;

// Nothing of the game is kept here: every run still starts at the default speed.
struct WindowSettings {
  bool fullscreen = false;
  int width = 0;  // the window's size when not full screen; 0 x 0 until it is known
  int height = 0;
  bool wholeScale = false;  // whole-number scaling only, with black bars

  friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

// The settings of a file's text, or nothing when a line is not understood; `problem` then says which.
std::optional<WindowSettings> ParseSettings(std::string_view text, std::string& problem);
std::string FormatSettings(const WindowSettings& settings);

}  // namespace vk
