// The one way the window back end gives up: an SDL call failed, and SDL's own words say why.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace vk {

// Carries "cannot <what>: <SDL_GetError()>" up to RunInWindow, which reports it and shuts down cleanly.
struct SdlFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws SdlFailure for the failed step `what` ("open the window"), with SDL's reason.
[[noreturn]] void FailWithSdlError(std::string_view what);

// SDL could find no display to open a window on.
struct NoDisplay : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace vk
