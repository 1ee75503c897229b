// The X connection under an SDL window, and libX11 to talk on it, looked up at run time as SDL itself does.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

namespace vk {

// libX11 (SDL's own copy, counted once more; SDL_UnloadObject gives it back), with `info` filled in, when
// `window` is on X11; nullptr otherwise.
void* LoadXlibOf(SDL_Window* window, SDL_SysWMinfo& info);

// Whether libX11 holds requests on `display` (an X11 Display) that it has not yet written to the server. Looks
// at memory alone: flushing reads the socket too, a system call that finds nothing at almost every tick.
bool XlibHoldsUnsent(void* display);

}  // namespace vk
