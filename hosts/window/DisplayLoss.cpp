// Ending the session from Xlib's handler of a lost connection, or at the quit that SDL makes of a lost Wayland
// connection; the libraries' functions are looked up at run time as SDL does.
#include "hosts/window/DisplayLoss.h"

#include <SDL_syswm.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "hosts/script/MessageText.h"

namespace vk {

namespace {

using IoErrorHandler = int (*)(void*);
using IoErrorExitHandler = void (*)(void*, void*);

std::function<void()> lastWords;
std::atomic<bool> ending{false};
// The Wayland connection and libwayland-client's check of it, while a DisplayLoss watches one.
void* waylandDisplay = nullptr;
int (*waylandError)(void*) = nullptr;

[[noreturn]] void EndSession(const char* variable, const char* unnamed) {
  // Anything the last words do that meets the dead connection again comes back here: it ends at once then.
  if (!ending.exchange(true)) {
    if (lastWords) lastWords();
    const char* name = std::getenv(variable);
    std::fprintf(stderr, "vinhakierukka: the connection to the display %s was lost; the session ends\n",
                 name == nullptr ? unnamed : Escaped(name).c_str());
    std::fflush(stderr);
  }
  _exit(1);
}

[[noreturn]] void EndSession() {
  EndSession("DISPLAY", "");
}

int QuietIoError(void*) {
  return 0;  // the exit handler comes next, without Xlib's own lines about the error
}

int EndingIoError(void*) {
  EndSession();
}

void EndingIoErrorExit(void*, void*) {
  EndSession();
}

}  // namespace

DisplayLoss::DisplayLoss(SDL_Window* window, std::function<void()> words) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return;
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  if (info.subsystem == SDL_SYSWM_WAYLAND) {
    library_ = SDL_LoadObject("libwayland-client.so.0");  // SDL's own copy, counted once more
    if (library_ == nullptr) return;
    waylandError = reinterpret_cast<int (*)(void*)>(SDL_LoadFunction(library_, "wl_display_get_error"));
    SDL_ClearError();
    if (waylandError == nullptr) return;
    lastWords = std::move(words);
    waylandDisplay = info.info.wl.display;
    return;
  }
#endif
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem != SDL_SYSWM_X11) return;
  library_ = SDL_LoadObject("libX11.so.6");
  if (library_ == nullptr) return;
  const auto setHandler =
      reinterpret_cast<IoErrorHandler (*)(IoErrorHandler)>(SDL_LoadFunction(library_, "XSetIOErrorHandler"));
  if (setHandler == nullptr) return;
  // libX11 1.7 and later call an exit handler after the error handler, one per connection: the session ends
  // there. Older ones have only the error handler, which then ends it itself.
  const auto setExitHandler = reinterpret_cast<void (*)(void*, IoErrorExitHandler, void*)>(
      SDL_LoadFunction(library_, "XSetIOErrorExitHandler"));
  SDL_ClearError();  // a missing function is no failure of SDL's
  lastWords = std::move(words);
  display_ = info.info.x11.display;
  if (setExitHandler != nullptr) {
    setExitHandler(display_, EndingIoErrorExit, nullptr);
    previousHandler_ = reinterpret_cast<void*>(setHandler(QuietIoError));
  } else {
    previousHandler_ = reinterpret_cast<void*>(setHandler(EndingIoError));
  }
#else
  (void)words;
#endif
}

DisplayLoss::~DisplayLoss() {
  if (waylandDisplay != nullptr) {
    waylandDisplay = nullptr;
    waylandError = nullptr;
    lastWords = nullptr;
  }
  if (display_ != nullptr) {
    // Back to Xlib's own ways, for the shutdown that follows.
    const auto setHandler =
        reinterpret_cast<IoErrorHandler (*)(IoErrorHandler)>(SDL_LoadFunction(library_, "XSetIOErrorHandler"));
    const auto setExitHandler = reinterpret_cast<void (*)(void*, IoErrorExitHandler, void*)>(
        SDL_LoadFunction(library_, "XSetIOErrorExitHandler"));
    if (setExitHandler != nullptr) setExitHandler(display_, nullptr, nullptr);
    setHandler(reinterpret_cast<IoErrorHandler>(previousHandler_));
    lastWords = nullptr;
  }
  if (library_ != nullptr) SDL_UnloadObject(library_);
}

void EndIfDisplayLost() {
  if (waylandDisplay != nullptr && waylandError(waylandDisplay) != 0) EndSession("WAYLAND_DISPLAY", "wayland-0");
}

}  // namespace vk
