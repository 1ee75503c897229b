// Ending the session from Xlib's handler of a lost connection, which is looked up at run time as SDL does.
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

[[noreturn]] void EndSession() {
  // Anything the last words do that meets the dead connection again comes back here: it ends at once then.
  if (!ending.exchange(true)) {
    if (lastWords) lastWords();
    const char* name = std::getenv("DISPLAY");
    std::fprintf(stderr, "vinhakierukka: the connection to the display %s was lost; the session ends\n",
                 name == nullptr ? "" : Escaped(name).c_str());
    std::fflush(stderr);
  }
  _exit(1);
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
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  xlib_ = SDL_LoadObject("libX11.so.6");
  if (xlib_ == nullptr) return;
  const auto setHandler =
      reinterpret_cast<IoErrorHandler (*)(IoErrorHandler)>(SDL_LoadFunction(xlib_, "XSetIOErrorHandler"));
  if (setHandler == nullptr) return;
  // libX11 1.7 and later call an exit handler after the error handler, one per connection: the session ends
  // there. Older ones have only the error handler, which then ends it itself.
  const auto setExitHandler =
      reinterpret_cast<void (*)(void*, IoErrorExitHandler, void*)>(SDL_LoadFunction(xlib_, "XSetIOErrorExitHandler"));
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
  (void)window;
  (void)words;
#endif
}

DisplayLoss::~DisplayLoss() {
  if (display_ != nullptr) {
    // Back to Xlib's own ways, for the shutdown that follows.
    const auto setHandler =
        reinterpret_cast<IoErrorHandler (*)(IoErrorHandler)>(SDL_LoadFunction(xlib_, "XSetIOErrorHandler"));
    const auto setExitHandler =
        reinterpret_cast<void (*)(void*, IoErrorExitHandler, void*)>(SDL_LoadFunction(xlib_, "XSetIOErrorExitHandler"));
    if (setExitHandler != nullptr) setExitHandler(display_, nullptr, nullptr);
    setHandler(reinterpret_cast<IoErrorHandler>(previousHandler_));
    lastWords = nullptr;
  }
  if (xlib_ != nullptr) SDL_UnloadObject(xlib_);
}

}  // namespace vk
