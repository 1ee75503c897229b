// Starting and stopping SDL's video subsystem on a desktop display, and telling a missing display from other
// failures.
#include "hosts/window/SdlVideo.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "hosts/script/MessageText.h"
#include "hosts/window/SdlFailure.h"

namespace vk {

namespace {

constexpr const char* kNoDisplay = "no X11 or Wayland display: DISPLAY / WAYLAND_DISPLAY unset or unreachable";

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// The displays the environment names, as "DISPLAY=:1, WAYLAND_DISPLAY=wayland-0".
std::string Named() {
  std::string named;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (!IsSet(name)) continue;
    if (!named.empty()) named += ", ";
    named += std::string(name) + "=" + ForMessage(std::getenv(name));
  }
  return named;
}

}  // namespace

SdlVideo::SdlVideo() {
  // The window's class is the game's id, not the binary's name (a renamed copy would otherwise be "vk"), so
  // that the desktop matches it with the game's entry and icon, on X11 and Wayland alike. A class the player
  // set in the environment stays.
  setenv("SDL_VIDEO_X11_WMCLASS", VK_APP_ID, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", VK_APP_ID, 0);
  SDL_SetHint(SDL_HINT_APP_NAME, "Vinhakierukka");
  // A player who names a video driver gets exactly that. Otherwise only the desktop displays the environment
  // names will do: SDL would fall back to an invisible off-screen window, or try a Wayland socket nobody named.
  const bool driverChosen = IsSet("SDL_VIDEODRIVER");
  if (!driverChosen) {
    std::string drivers;
    if (IsSet("DISPLAY")) drivers = "x11";
    if (IsSet("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    if (drivers.empty()) throw NoDisplay(kNoDisplay);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    // The display was named but would not open: SDL's reason tells a refused connection from a missing one.
    if (!driverChosen)
      throw NoDisplay("no X11 or Wayland display: " + Named() + " cannot be opened: " + SDL_GetError());
    FailWithSdlError("start SDL's video");
  }
  // Gamepads are welcome, not needed: without them the keyboard plays as always.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlVideo::~SdlVideo() {
  SDL_Quit();
}

}  // namespace vk
