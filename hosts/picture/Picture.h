// What a player sees: the screen as true-colour pixels, drawn with the font and palette.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ScreenState.h"

namespace vk {

// The picture's size in pixels: 640x480 for the graphics screen, 640x400 (80x25 cells of 8x16) for text.
int PictureWidth(const ScreenState& screen);
int PictureHeight(const ScreenState& screen);

// Fills `out` with PictureWidth x PictureHeight pixels, row by row, as 0xAARRGGBB.
void RenderPicture(const ScreenState& screen, std::vector<std::uint32_t>& out);

}  // namespace vk
