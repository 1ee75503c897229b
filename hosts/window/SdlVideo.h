// SDL's video subsystem, started for the window and shut down after everything drawn with it is gone.
#pragma once

namespace vk {

// Starts SDL's video; throws NoDisplay when there is no X11 or Wayland display to reach, SdlFailure otherwise.
class SdlVideo {
 public:
  SdlVideo();
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

}  // namespace vk
