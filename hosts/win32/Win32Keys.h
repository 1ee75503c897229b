// The keyboard's Windows messages as the window's keys.
#pragma once

#include <windows.h>

#include "hosts/shell/WindowKeys.h"

namespace vk {

// The last key pressed, for the text it types and for telling its repeats.
struct Win32KeyState {
  WPARAM lastDown = 0;
  char latinAtKey = 0;
  bool repeat = false;
};

// The key of a WM_KEYDOWN or WM_SYSKEYDOWN, with the modifiers held now. Only the key pressed last repeats.
WindowKeyPress PressOfMessage(WPARAM virtualKey, LPARAM flags, Win32KeyState& state);

}  // namespace vk
