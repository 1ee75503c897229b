// A lost connection to the X server (the server killed, a remote display gone) ends the session as a signal
// would: the recording whole, the last dump written, one line, exit status 1.
#pragma once

#include <SDL.h>

#include <functional>

namespace vk {

// Xlib calls its handler of a lost connection from deep inside a read of events, and must never be returned to
// (it would go on with a dead connection): the session's last words run there, then the program exits at once.
// Usable on X11 only; elsewhere nothing is installed. One at a time.
class DisplayLoss {
 public:
  // `lastWords` runs once, when the connection is lost; it must not touch the display.
  DisplayLoss(SDL_Window* window, std::function<void()> lastWords);
  ~DisplayLoss();
  DisplayLoss(const DisplayLoss&) = delete;
  DisplayLoss& operator=(const DisplayLoss&) = delete;

 private:
  void* xlib_ = nullptr;
  void* display_ = nullptr;
  void* previousHandler_ = nullptr;
};

}  // namespace vk
