// Gamepads on Windows through XInput, where the system has it, and the key values their buttons and sticks give.
#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vk {

// XInput is looked up when the window opens rather than linked, so that the programs start on a system without
// it; then there are simply no gamepads. XInput sends no events: the pads are read at each look for events.
class Win32Gamepads {
 public:
  using Clock = std::chrono::steady_clock;

  Win32Gamepads();
  ~Win32Gamepads();
  Win32Gamepads(const Win32Gamepads&) = delete;
  Win32Gamepads& operator=(const Win32Gamepads&) = delete;

  // The key values of the buttons pressed and the stick turned since the last read.
  std::vector<std::string> Read(Clock::time_point now = Clock::now());
  // Whether a pad is plugged in: then the window looks at least this often.
  bool AnyConnected() const;
  static constexpr std::chrono::milliseconds kReadInterval{8};

 private:
  struct Pad {
    bool connected = false;
    DWORD packet = 0;
    WORD buttons = 0;
    std::string arrow;  // the left stick's arrow, "" at rest
  };
  using GetState = DWORD(WINAPI*)(DWORD, void*);

  HMODULE library_ = nullptr;
  GetState getState_ = nullptr;
  Pad pads_[4];
  Clock::time_point lastSearch_{};  // when the pads not plugged in were last asked for
};

}  // namespace vk
