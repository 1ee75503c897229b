// The blinking text cursor of a line entry, which every back end shows over the machine's screen the same way.
#pragma once

#include <chrono>

namespace vk {

// Drawn over its cell: an underline, or the lower half of the cell in insert mode, in the colour the line is
// echoed in. The machine's screen never holds it; the picture draws it.
struct TextCursor {
  int row = 1, column = 1;
  bool insert = false;
  int colour = 7;
  friend bool operator==(const TextCursor&, const TextCursor&) = default;
};

// The cursor is shown and hidden for this long each, as text screens blinked it, starting shown at each key.
inline constexpr std::chrono::milliseconds kCursorBlinkHalf{267};

// Whether the cursor shows `waited` after the entry began waiting for a key, and how long until that changes.
struct CursorBlink {
  bool shown = true;
  std::chrono::nanoseconds untilChange{};
};
inline CursorBlink CursorBlinkAt(std::chrono::nanoseconds waited) {
  return {(waited / kCursorBlinkHalf) % 2 == 0, kCursorBlinkHalf - waited % kCursorBlinkHalf};
}

}  // namespace vk
