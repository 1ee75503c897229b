// Plugging, unplugging, buttons and the left stick of the gamepads.
#include "hosts/window/Gamepads.h"

#include "hosts/window/KeyTranslation.h"

namespace vk {

std::optional<std::string> Gamepads::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (controller == nullptr) break;  // a pad that cannot be opened is left alone
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      pads_[id].controller.reset(controller);
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: pads_.erase(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (pads_.count(event.cbutton.which) == 0) break;
      return TranslateControllerButton(static_cast<SDL_GameControllerButton>(event.cbutton.button));
    case SDL_CONTROLLERAXISMOTION: {
      const auto found = pads_.find(event.caxis.which);
      if (found == pads_.end()) break;
      Pad& pad = found->second;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad.x = event.caxis.value;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad.y = event.caxis.value;
      const std::string arrow = StickArrow(pad.x, pad.y, pad.arrow);
      if (arrow == pad.arrow) break;
      pad.arrow = arrow;
      if (!arrow.empty()) return arrow;
      break;
    }
    default: break;
  }
  return std::nullopt;
}

}  // namespace vk
