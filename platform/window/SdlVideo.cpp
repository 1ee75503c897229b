// Starting and stopping SDL's video subsystem, and telling a missing display from other failures.
#include "platform/window/SdlVideo.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/window/SdlFailure.h"

namespace vk {

namespace {

constexpr const char* kNoDisplay = "no X11 or Wayland display: DISPLAY / WAYLAND_DISPLAY unset or unreachable";

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

SdlVideo::SdlVideo() {
  // A player who names a video driver gets exactly that; otherwise only a desktop display will do, and without
  // one SDL is not even asked (it could otherwise take over the console).
  const bool driverChosen = IsSet("SDL_VIDEODRIVER");
  if (!driverChosen && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) throw NoDisplay(kNoDisplay);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    if (!driverChosen) throw NoDisplay(kNoDisplay);
    FailWithSdlError("start SDL's video");
  }
}

SdlVideo::~SdlVideo() { SDL_Quit(); }

}  // namespace vk
