// The X connection under an SDL window, and libX11 to talk on it.
#include "hosts/window/XlibOfWindow.h"

#if defined(SDL_VIDEO_DRIVER_X11)
// The display's output buffer, which libX11's own extensions and macros write into directly.
#include <X11/Xlibint.h>
#endif

namespace vk {

void* LoadXlibOf(SDL_Window* window, SDL_SysWMinfo& info) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return SDL_LoadObject("libX11.so.6");
#else
  (void)window;
  (void)info;
  return nullptr;
#endif
}

bool XlibHoldsUnsent(void* display) {
#if defined(SDL_VIDEO_DRIVER_X11)
  const auto* connection = static_cast<const _XDisplay*>(display);
  return connection->bufptr != connection->buffer;
#else
  (void)display;
  return false;
#endif
}

}  // namespace vk
