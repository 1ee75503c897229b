// What a back end that feeds keys and shows the screen needs of the machine: its keyboard and its screen.
#pragma once

#include <optional>

#include "platform/Keyboard.h"
#include "platform/LineEntry.h"
#include "platform/ScreenState.h"

namespace vk {

struct Console {
  Keyboard& keys;
  const ScreenState& screen;
  std::optional<LineEntry> line{};  // while a line entry waits for a key
};

}  // namespace vk
