// The X connection under an SDL window, and libX11 to talk on it, looked up at run time as SDL itself does.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

namespace vk {

// libX11 (SDL's own copy, counted once more; SDL_UnloadObject gives it back), with `info` filled in, when
// `window` is on X11; nullptr otherwise.
void* LoadXlibOf(SDL_Window* window, SDL_SysWMinfo& info);

}  // namespace vk
