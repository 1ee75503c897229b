// The player's choices for the window that come from the command line.
#pragma once

#include <optional>

namespace vk {

struct WindowOptions {
  std::optional<bool> wholeScale;  // whole-number scaling only, or the smooth step; otherwise as remembered
  bool holdWhenAway = true;        // play waits while the window lacks the keyboard or is hidden
  bool remember = false;  // the window's choices are read from and written to the settings file (the game does)
};

}  // namespace vk
