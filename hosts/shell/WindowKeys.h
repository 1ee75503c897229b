// What the window makes of the keyboard, on every host: the keys without a character, Ctrl+letter, the window's
// own shortcuts (Alt+Enter, F11, Alt+F4), and typed text as the machine's key values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hosts/shell/ShellWindow.h"

namespace vk {

// A key by what it is, whatever the system calls it. A keypad key with Num Lock off is the key it stands for.
enum class WindowKey {
  Other,
  Enter,
  F4,
  F10,
  F11,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  Insert,
  Delete,
  Esc,
  Backspace,
  Tab,
  Letter
};

struct WindowKeyPress {
  WindowKey key = WindowKey::Other;
  char letter = 0;  // for WindowKey::Letter: 'a' to 'z'
  bool alt = false;
  bool ctrl = false;
  bool repeat = false;
};

// The keys without a character (arrows, Enter, Esc, ...), Ctrl+letter, and the window's own: Alt+Enter / F11
// (fullscreen), F10 (whole-number scaling, a key no screen of the game reads), Alt+F4. A printable
// key gives Nothing: its character comes as typed text, as the keyboard layout, dead keys and input method make
// it, so that each press becomes one key value and never two.
KeyDownAction ActionOfKey(const WindowKeyPress& press);

// The key values of typed text (UTF-8): one a character, those code page 437 lacks dropped. A single letter of
// a script other than Latin counts as `latinAtKey`, the Latin letter or digit that a US keyboard has at the key
// that typed it (0 when none), so that under a Cyrillic, Greek or Hebrew layout H, P, K, E and the digits are
// where they are on the keys; Latin layouts (Dvorak, AZERTY, Finnish, German) keep their characters.
std::vector<std::string> TypedKeys(std::string_view utf8, char latinAtKey);

// A gamepad's buttons by what they are, whatever the system calls them.
enum class PadButton { Up, Down, Left, Right, A, B, X, Y, Start, Back, Other };

// The key value a gamepad button stands for: the d-pad the arrows, A Enter, B Esc, Start P, X H, Y K, Back E.
// Every other button gives a blank, so that any button passes a screen that waits for any key.
std::string KeyOfPadButton(PadButton button);

// The arrow the left stick points at (kUp, kDown, kLeft, kRight), or "" at rest; `held` is the one it gave
// last. It points past half its throw and rests within a quarter; in between, and on a diagonal while the held
// side is still pushed, it keeps what it gave, so that a stick at an edge does not chatter.
std::string StickArrow(int x, int y, const std::string& held);

}  // namespace vk
