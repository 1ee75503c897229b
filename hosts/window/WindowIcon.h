// The window's icon, cut from the game's own picture as the installed icons are.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/ProgramRun.h"

namespace vk {

// The palette numbers of the icon's square, row by row, `side` pixels a row: the last screen of `program`
// run headless under the icon script. Empty if the script does not run through.
struct IconPicture {
  int side = 0;
  std::vector<std::uint8_t> pixels;
};
IconPicture MakeIconPicture(const Program& program);

// Gives `window` that icon; a window without one is no reason to stop.
void SetWindowIcon(SDL_Window* window, const Program& program);

}  // namespace vk
