// The fatal-error path of the window back end.
#include "hosts/window/SdlFailure.h"

#include <SDL.h>

namespace vk {

void FailWithSdlError(std::string_view what) {
  const char* reason = SDL_GetError();
  std::string message = "cannot ";
  message += what;
  message += ": ";
  message += (reason != nullptr && *reason != '\0') ? reason : "SDL gave no reason";
  throw SdlFailure(message);
}

}  // namespace vk
