// Where a line entry puts the next typed character, while it waits for a key.
#pragma once

namespace vk {

// For a back end's text cursor: ReadLine's position, its insert state and the colour it echoes in.
struct LineEntry {
  int row = 1, column = 1;
  bool insert = false;  // Insert toggles it: typing then pushes the rest of the line on instead of overwriting
  int foreground = 7;
  friend bool operator==(const LineEntry&, const LineEntry&) = default;
};

}  // namespace vk
