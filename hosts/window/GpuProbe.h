// Whether the window's display can draw with a graphics processor, asked without loading any GL driver.
#pragma once

#include <SDL.h>

namespace vk {

// False when the display surely draws on the processor alone: an X server offering no direct rendering (DRI2,
// DRI3 or the NVIDIA driver's own), such as a virtual X server. True when it may have a GPU, or cannot tell.
bool MayHaveGpu(SDL_Window* window);

}  // namespace vk
