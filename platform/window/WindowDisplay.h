// The game's window: the machine's screen scaled into it with crisp pixels and black borders.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ScreenState.h"
#include "platform/window/SdlHandles.h"

namespace vk {

class WindowDisplay {
 public:
  // Opens the window at the largest whole multiple of 640x480 that the desktop has room for.
  WindowDisplay();

  // Draws the screen into the window and shows it.
  void Show(const ScreenState& screen);
  // Switches between a window and the whole desktop.
  void ToggleFullscreen();
  // The renderer lost its textures (a device reset): make them anew before the next Show.
  void ResetTextures();
  // How many frames a second the display shows; 60 when it does not say.
  int RefreshRate() const;

 private:
  SDL_Texture* SourceTexture(ScreenMode mode);
  SDL_Texture* UpscaleTarget(int width, int height);
  void Compose(SDL_Texture* source, int sourceWidth, int sourceHeight);

  SdlWindow window_;
  SdlRenderer renderer_;
  SdlTexture graphicsTexture_;  // 640x480
  SdlTexture textTexture_;      // 640x400
  SdlTexture upscaled_;         // the picture at whole multiples, before the last smooth step
  int upscaledWidth_ = 0;
  int upscaledHeight_ = 0;
  bool canUpscale_ = false;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace vk
