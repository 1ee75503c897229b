// A lost connection to the display (the X server or the Wayland compositor killed, a remote display gone) ends
// the session as a signal would: the recording whole, the last dump written, one line, exit status 1.
#pragma once

#include <SDL.h>

#include <functional>

namespace vk {

// Xlib calls its handler of a lost connection from deep inside a read of events, and must never be returned to
// (it would go on with a dead connection): the session's last words run there, then the program exits at once.
// On Wayland SDL turns a lost connection into a quit, which EndIfDisplayLost tells from a player's. Elsewhere
// nothing is installed. One at a time.
class DisplayLoss {
 public:
  // `lastWords` runs once, when the connection is lost; it must not touch the display.
  DisplayLoss(SDL_Window* window, std::function<void()> lastWords);
  ~DisplayLoss();
  DisplayLoss(const DisplayLoss&) = delete;
  DisplayLoss& operator=(const DisplayLoss&) = delete;

 private:
  void* library_ = nullptr;  // libX11, or libwayland-client
  void* display_ = nullptr;
  void* previousHandler_ = nullptr;
};

// At a quit: if it came from a lost Wayland connection, the session ends there as above, never returning.
void EndIfDisplayLost();

}  // namespace vk
