// Waiting for the X server to send something, on its own socket, instead of through SDL's round of checks.
#pragma once

#include <SDL.h>

#include <chrono>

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
  // The same, up to `deadline` to the nanosecond, in one wake: a tick's whole wait is this one call.
  bool WaitUntil(std::chrono::steady_clock::time_point deadline) const;
  // Whether the display has sent something not yet read, without waiting.
  bool Pending() const;

 private:
  void* xlib_ = nullptr;
  void* display_ = nullptr;
  int connection_ = -1;
  int (*eventsQueued_)(void*, int) = nullptr;
  int (*flush_)(void*) = nullptr;

  // Events SDL or Xlib already took off the socket, which would not wake a poll. Flushes what is unsent.
  bool AlreadyHere() const;
};

}  // namespace vk
