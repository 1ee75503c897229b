// What a back end that feeds keys and shows the screen needs of the machine: its keyboard and its screen.
#pragma once

#include "platform/Keyboard.h"
#include "platform/ScreenState.h"

namespace vk {

struct Console {
  Keyboard& keys;
  const ScreenState& screen;
};

}  // namespace vk
