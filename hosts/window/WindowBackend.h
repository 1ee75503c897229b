// Play in the SDL window: the shell's play back end over an SDL window of its own.
#pragma once

#include "hosts/shell/PlayBackend.h"
#include "hosts/window/WindowShell.h"

namespace vk {

// The SDL window, made before the back end that shows the machine in it.
struct SdlWindowPart {
  explicit SdlWindowPart(const WindowOptions& options) : sdlWindow(options) {}
  WindowShell sdlWindow;
};

class WindowBackend final : private SdlWindowPart, public PlayBackend {
 public:
  explicit WindowBackend(const WindowOptions& options = {}) : SdlWindowPart(options), PlayBackend(sdlWindow, options) {}

  WindowDisplay& Display() { return sdlWindow.Display(); }
};

}  // namespace vk
