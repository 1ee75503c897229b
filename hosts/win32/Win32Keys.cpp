// The keyboard's Windows messages as the window's keys.
#include "hosts/win32/Win32Keys.h"

namespace vk {

namespace {

struct KeyOfVirtualKey {
  WPARAM virtualKey;
  WindowKey key;
};

// The keypad's keys with Num Lock off come as these too, as the keys they stand for.
const KeyOfVirtualKey kKeys[] = {
    {VK_RETURN, WindowKey::Enter}, {VK_F4, WindowKey::F4},          {VK_F10, WindowKey::F10},
    {VK_F11, WindowKey::F11},      {VK_UP, WindowKey::Up},          {VK_DOWN, WindowKey::Down},
    {VK_LEFT, WindowKey::Left},    {VK_RIGHT, WindowKey::Right},    {VK_HOME, WindowKey::Home},
    {VK_END, WindowKey::End},      {VK_INSERT, WindowKey::Insert},  {VK_DELETE, WindowKey::Delete},
    {VK_ESCAPE, WindowKey::Esc},   {VK_BACK, WindowKey::Backspace}, {VK_TAB, WindowKey::Tab},
};

bool Held(int virtualKey) {
  return (GetKeyState(virtualKey) & 0x8000) != 0;
}

}  // namespace

WindowKeyPress PressOfMessage(WPARAM virtualKey, LPARAM flags, Win32KeyState& state) {
  WindowKeyPress press;
  for (const KeyOfVirtualKey& entry : kKeys) {
    if (entry.virtualKey == virtualKey) press.key = entry.key;
  }
  // Letter keys keep the Latin letter of their place under every layout.
  const bool letter = virtualKey >= 'A' && virtualKey <= 'Z';
  if (letter) {
    press.key = WindowKey::Letter;
    press.letter = static_cast<char>('a' + (virtualKey - 'A'));
  }
  press.alt = Held(VK_MENU);
  press.ctrl = Held(VK_CONTROL);
  press.repeat = (flags & (1L << 30)) != 0 && virtualKey == state.lastDown;
  state.lastDown = virtualKey;
  state.repeat = press.repeat;
  const bool capital = Held(VK_SHIFT) != ((GetKeyState(VK_CAPITAL) & 1) != 0);
  if (letter) {
    state.latinAtKey = static_cast<char>((capital ? 'A' : 'a') + (virtualKey - 'A'));
  } else if (virtualKey >= '0' && virtualKey <= '9') {
    state.latinAtKey = static_cast<char>(virtualKey);
  } else {
    state.latinAtKey = 0;
  }
  return press;
}

}  // namespace vk
