// Asking the X server which direct-rendering extensions it has; other displays are given the benefit of the doubt.
#include "hosts/window/GpuProbe.h"
#include "hosts/window/XlibOfWindow.h"

#include <SDL_syswm.h>

#include <initializer_list>

namespace vk {

bool MayHaveGpu(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  void* xlib = LoadXlibOf(window, info);
  if (xlib == nullptr) return true;
  using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
  const auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(xlib, "XQueryExtension"));
  bool direct = query == nullptr;  // unable to ask: perhaps
  for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0, event = 0, error = 0;
    if (direct) break;
    direct = query(info.info.x11.display, extension, &opcode, &event, &error) != 0;
  }
  SDL_UnloadObject(xlib);
  return direct;
#else
  (void)window;
  return true;
#endif
}

}  // namespace vk
