// Waiting for the X server to send something, on its own socket, instead of through SDL's round of checks.
#pragma once

#include <SDL.h>

namespace vk {

// An idle program wakes every few milliseconds to poll; SDL's own wait reads the X socket a dozen times per
// wake-up. This waits on the socket alone. Usable on X11 only; elsewhere SDL's wait is used.
class DisplayWait {
 public:
  explicit DisplayWait(SDL_Window* window);
  ~DisplayWait();
  DisplayWait(const DisplayWait&) = delete;
  DisplayWait& operator=(const DisplayWait&) = delete;

  bool Usable() const { return connection_ >= 0; }
  // Waits up to `timeoutMs` for the display to send something. True when there may be events to read (they
  // came, were already waiting, or a signal cut the wait short, which SDL turns into a quit when pumped).
  bool Wait(int timeoutMs) const;

 private:
  void* xlib_ = nullptr;
  void* display_ = nullptr;
  int connection_ = -1;
  int (*eventsQueued_)(void*, int) = nullptr;
  int (*flush_)(void*) = nullptr;
};

}  // namespace vk
