// Plugging, unplugging, buttons and the left stick of the gamepads.
#include "hosts/window/Gamepads.h"

#include <algorithm>

#include "hosts/window/KeyTranslation.h"

namespace vk {

namespace {

// Turns SDL's gamepad events into key values and keeps a held direction repeating. Opened pads are
// stored under their joystick instance id, and button presses and stick motion from a pad not
// stored there are ignored. One slot, shared by the pads, holds the direction pressed last: Handle
// fills and empties it, NextRepeat tells when it is due, and Repeat gives its key again and moves
// the time on.
bool IsDirection(Uint8 button) {
  return button == SDL_CONTROLLER_BUTTON_DPAD_UP || button == SDL_CONTROLLER_BUTTON_DPAD_DOWN ||
         button == SDL_CONTROLLER_BUTTON_DPAD_LEFT || button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
}

}  // namespace

std::optional<std::string> Gamepads::Handle(const SDL_Event& event, Clock::time_point now) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // Here `which` is a device index, good only for opening; the later events carry the instance
      // id, so the map is keyed by that.
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (controller == nullptr) break;  // a pad that cannot be opened is left alone
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      pads_[id].controller.reset(controller);
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      pads_.erase(event.cdevice.which);
      if (held_ && held_->pad == event.cdevice.which) held_.reset();
      break;
    case SDL_CONTROLLERBUTTONDOWN: {
      if (pads_.count(event.cbutton.which) == 0) break;
      std::string key = TranslateControllerButton(static_cast<SDL_GameControllerButton>(event.cbutton.button));
      if (IsDirection(event.cbutton.button)) Hold(event.cbutton.which, event.cbutton.button, key, now);
      return key;
    }
    case SDL_CONTROLLERBUTTONUP: Release(event.cbutton.which, event.cbutton.button); break;
    case SDL_CONTROLLERAXISMOTION: {
      const auto found = pads_.find(event.caxis.which);
      if (found == pads_.end()) break;
      Pad& pad = found->second;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad.x = event.caxis.value;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad.y = event.caxis.value;
      const std::string arrow = StickArrow(pad.x, pad.y, pad.arrow);
      // Motion within one arrow gives no key and leaves the repeat's time alone.
      if (arrow == pad.arrow) break;
      pad.arrow = arrow;
      if (arrow.empty()) {
        Release(event.caxis.which, -1);
        break;
      }
      Hold(event.caxis.which, -1, arrow, now);
      return arrow;
    }
    default: break;
  }
  return std::nullopt;
}

void Gamepads::Hold(SDL_JoystickID pad, int button, const std::string& key, Clock::time_point now) {
  held_ = Held{pad, button, key, now + kRepeatDelay};
}

void Gamepads::Release(SDL_JoystickID pad, int button) {
  // Both must match: with Up pressed, then Right, letting go of Up leaves Right repeating.
  if (held_ && held_->pad == pad && held_->button == button) held_.reset();
}

std::optional<Gamepads::Clock::time_point> Gamepads::NextRepeat() const {
  if (!held_) return std::nullopt;
  return held_->next;
}

// A repeat due at 500 ms but asked for at 700 gives its key once and is next due at 760.
std::optional<std::string> Gamepads::Repeat(Clock::time_point now) {
  if (!held_ || now < held_->next) return std::nullopt;
  // A late look gives one repeat, not a burst of those it missed.
  held_->next = std::max(held_->next, now) + kRepeatInterval;
  return held_->key;
}

}  // namespace vk
