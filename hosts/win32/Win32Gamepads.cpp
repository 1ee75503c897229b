// Gamepads on Windows through XInput.
#include "hosts/win32/Win32Gamepads.h"

#include <xinput.h>

#include "hosts/shell/WindowKeys.h"

namespace vk {

namespace {

// Asking for a pad that is not plugged in costs the system a while: those are asked for this seldom.
constexpr auto kSearchInterval = std::chrono::seconds(2);

}  // namespace

Win32Gamepads::Win32Gamepads() {
  for (const wchar_t* name : {L"xinput1_4.dll", L"xinput1_3.dll", L"xinput9_1_0.dll"}) {
    library_ = LoadLibraryW(name);
    if (library_ != nullptr) break;
  }
  if (library_ == nullptr) return;
  getState_ = reinterpret_cast<GetState>(reinterpret_cast<void*>(GetProcAddress(library_, "XInputGetState")));
}

Win32Gamepads::~Win32Gamepads() {
  if (library_ != nullptr) FreeLibrary(library_);
}

bool Win32Gamepads::AnyConnected() const {
  for (const Pad& pad : pads_) {
    if (pad.connected) return true;
  }
  return false;
}

std::vector<std::string> Win32Gamepads::Read(Clock::time_point now) {
  std::vector<std::string> keys;
  if (getState_ == nullptr) return keys;
  const bool search = now - lastSearch_ >= kSearchInterval;
  if (search) lastSearch_ = now;
  for (DWORD index = 0; index < 4; ++index) {
    Pad& pad = pads_[index];
    if (!pad.connected && !search) continue;
    XINPUT_STATE state{};
    if (getState_(index, &state) != ERROR_SUCCESS) {
      pad = Pad{};
      continue;
    }
    if (pad.connected && state.dwPacketNumber == pad.packet) continue;
    const WORD pressed = static_cast<WORD>(state.Gamepad.wButtons & ~pad.buttons);
    // A pad just plugged in gives nothing for the buttons already held.
    if (pad.connected) {
      for (const auto& [mask, button] :
           {std::pair{XINPUT_GAMEPAD_DPAD_UP, PadButton::Up}, std::pair{XINPUT_GAMEPAD_DPAD_DOWN, PadButton::Down},
            std::pair{XINPUT_GAMEPAD_DPAD_LEFT, PadButton::Left},
            std::pair{XINPUT_GAMEPAD_DPAD_RIGHT, PadButton::Right}, std::pair{XINPUT_GAMEPAD_A, PadButton::A},
            std::pair{XINPUT_GAMEPAD_B, PadButton::B}, std::pair{XINPUT_GAMEPAD_X, PadButton::X},
            std::pair{XINPUT_GAMEPAD_Y, PadButton::Y}, std::pair{XINPUT_GAMEPAD_START, PadButton::Start},
            std::pair{XINPUT_GAMEPAD_BACK, PadButton::Back}, std::pair{XINPUT_GAMEPAD_LEFT_SHOULDER, PadButton::Other},
            std::pair{XINPUT_GAMEPAD_RIGHT_SHOULDER, PadButton::Other},
            std::pair{XINPUT_GAMEPAD_LEFT_THUMB, PadButton::Other},
            std::pair{XINPUT_GAMEPAD_RIGHT_THUMB, PadButton::Other}}) {
        if ((pressed & mask) != 0) keys.push_back(KeyOfPadButton(button));
      }
    }
    // XInput's stick points up with a positive y, where the shared reading takes down.
    const std::string arrow = StickArrow(state.Gamepad.sThumbLX, -static_cast<int>(state.Gamepad.sThumbLY), pad.arrow);
    if (pad.connected && !arrow.empty() && arrow != pad.arrow) keys.push_back(arrow);
    pad.connected = true;
    pad.packet = state.dwPacketNumber;
    pad.buttons = state.Gamepad.wButtons;
    pad.arrow = arrow;
  }
  return keys;
}

}  // namespace vk
