// Waiting on the X connection's socket with poll(), after anything Xlib already holds has been accounted for.
#include "hosts/window/DisplayWait.h"
#include "hosts/window/XlibOfWindow.h"

#include <SDL_syswm.h>
#include <poll.h>

namespace vk {

namespace {

constexpr int kQueuedAlready = 0;  // XEventsQueued mode: count what Xlib holds, read nothing

}  // namespace

DisplayWait::DisplayWait(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  xlib_ = LoadXlibOf(window, info);
  if (xlib_ == nullptr) return;
  const auto connectionNumber = reinterpret_cast<int (*)(void*)>(SDL_LoadFunction(xlib_, "XConnectionNumber"));
  eventsQueued_ = reinterpret_cast<int (*)(void*, int)>(SDL_LoadFunction(xlib_, "XEventsQueued"));
  flush_ = reinterpret_cast<int (*)(void*)>(SDL_LoadFunction(xlib_, "XFlush"));
  if (connectionNumber == nullptr || eventsQueued_ == nullptr || flush_ == nullptr) return;
  display_ = info.info.x11.display;
  connection_ = connectionNumber(display_);
#else
  (void)window;
#endif
}

DisplayWait::~DisplayWait() {
  if (xlib_ != nullptr) SDL_UnloadObject(xlib_);
}

bool DisplayWait::AlreadyHere() const {
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return true;
  if (eventsQueued_(display_, kQueuedAlready) > 0) return true;
  if (!XlibHoldsUnsent(display_)) return false;
  // Requests still buffered would go unanswered. Flushing also reads what the server sent, into the queue,
  // where the socket no longer shows it.
  flush_(display_);
  return eventsQueued_(display_, kQueuedAlready) > 0;
}

bool DisplayWait::Wait(int timeoutMs) const {
  if (AlreadyHere()) return true;
  pollfd socket{connection_, POLLIN, 0};
  return poll(&socket, 1, timeoutMs) != 0;
}

bool DisplayWait::WaitUntil(std::chrono::steady_clock::time_point deadline) const {
  if (AlreadyHere()) return true;
  const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) return Pending();
  const timespec timeout{static_cast<time_t>(left.count() / 1'000'000'000),
                         static_cast<long>(left.count() % 1'000'000'000)};
  pollfd socket{connection_, POLLIN, 0};
  return ppoll(&socket, 1, &timeout, nullptr) != 0;
}

bool DisplayWait::Pending() const {
  if (AlreadyHere()) return true;
  pollfd socket{connection_, POLLIN, 0};
  return poll(&socket, 1, 0) != 0;
}

}  // namespace vk
