// The gamepads plugged in, as SDL's game controllers, and the key values their buttons and sticks give.
#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <string>

#include "hosts/window/SdlHandles.h"

namespace vk {

// Opens each gamepad as it is plugged in (those already there come as plugged in at start) and closes it when
// it goes. Needs SDL's game controller subsystem; without it nothing ever comes.
class Gamepads {
 public:
  // The key value an event gives: a button pressed, or the left stick turned to a new arrow. Plugging and
  // unplugging are handled here and give none.
  std::optional<std::string> Handle(const SDL_Event& event);
  std::size_t Count() const { return pads_.size(); }

 private:
  struct Pad {
    SdlGameController controller;
    int x = 0, y = 0;   // the left stick
    std::string arrow;  // the arrow it gives now, "" at rest
  };

  std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace vk
