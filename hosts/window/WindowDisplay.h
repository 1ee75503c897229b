// The game's window: the machine's screen scaled into it with crisp pixels and black borders.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/picture/IndexedPicture.h"
#include "hosts/picture/PictureScaler.h"
#include "hosts/picture/PixelConversion.h"
#include "hosts/picture/TextCursor.h"
#include "hosts/shell/WindowOptions.h"
#include "hosts/window/SdlHandles.h"
#include "hosts/window/WindowSettings.h"
#include "hosts/window/X11Picture.h"
#include "hosts/window/X11Window.h"
#include "platform/ScreenState.h"

struct SDL_SysWMmsg;

namespace vk {

class WindowDisplay {
 public:
  // How frames reach the display. Without a GPU the processor draws the window's pixels (put into the window
  // through Xlib on X11, on SDL's window surface elsewhere); with one, a texture of the screen's size is
  // uploaded and the GPU scales it.
  enum class Output { WindowSurface, Texture };

  // Opens the window at its remembered size and state, or at the largest size that the desktop's work area has
  // room for with the window manager's frame (a whole multiple of 640x480 with whole-number scaling).
  explicit WindowDisplay(const WindowOptions& options = {});

  // Shows the screen, with `cursor` over it when there is one. Without `repaint` only what changed since the
  // last call is drawn and sent, and nothing at all when nothing changed; with it the whole window is drawn and
  // sent again (as after a resize, an uncovering, a lost texture). Returns true when a frame went to the display.
  bool Show(const ScreenState& screen, bool repaint = true, std::optional<TextCursor> cursor = {});
  // Switches between a window and the whole desktop. With no window manager at all, the window itself covers
  // the screen, borderless at its corner; under one that offers no full screen it stays a window, and the
  // title says why until the next switch takes the request back.
  void ToggleFullscreen();
  bool Fullscreen() const;
  // Switches between whole-number scaling only and the smooth step to any size, and remembers it.
  void ToggleWholeScale();
  // "Vinhakierukka", or "Vinhakierukka - `note`" (and after it why full screen could not be had).
  void SetTitle(const std::string& note);
  // The window's size or state changed: its real size is asked for again, and a window's size remembered.
  void SizeChanged();
  // The renderer lost its textures (a device reset): make them anew before the next Show.
  void ResetTextures();
  // Whether a frame's rows are held back until a slow display has read the frame before; SendHeld sends them
  // if it has, and says whether it did.
  bool Holding() const;
  bool SendHeld();
  // Takes what the server says of frames sent (SDL hands on its events as they are).
  void Notice(const SDL_SysWMmsg& message);
  // How many frames a second the display shows; 60 when it does not say.
  int RefreshRate() const;

  Output Way() const { return output_; }
  SDL_Window* Window() const { return window_.get(); }

 private:
  // Takes the renderer SDL offers; unless `anyRenderer`, not one that draws on the processor. False if none.
  bool UseRenderer(bool anyRenderer);
  void SetFullscreen(bool fullscreen);
  // Where the picture goes in an output of width x height, for a source picture `sourceHeight` rows high.
  PixelRect Fit(int width, int height, int sourceHeight) const;
  void Remember();
  // Takes the window's own pixels (put through Xlib on X11, SDL's window surface elsewhere), when they are
  // 32-bit ones. False if not.
  bool UseWindowSurface();
  bool ShowOnSurface(bool repaint);
  // On X11, on the processor (and for a window larger than kLargestSurface either way, on any output): the
  // picture put into the window through Xlib.
  bool ShowThroughXlib(int width, int height, bool repaint);
  bool ShowOnTexture(bool repaint);
  SDL_Texture* SourceTexture(ScreenMode mode, bool& made);
  SDL_Texture* UpscaleTarget(int width, int height);
  void Compose(SDL_Texture* source, int sourceWidth, int sourceHeight);

  // Covers the screen as a borderless window, or goes back from that. False if the window would not.
  bool Cover(bool cover);

  SdlWindow window_;
  bool covering_ = false;          // full screen as a window covering the screen, where no window manager is
  SDL_Rect uncovered_{};           // where the window was before
  std::string titleNote_;          // the title's note as last asked for
  std::string fullscreenProblem_;  // why full screen could not be had, said in the title
  std::unique_ptr<X11Window> x11_;
  std::unique_ptr<X11Picture> x11Picture_;
  bool throughXlib_ = false;  // the last frame went through it
  int xlibWidth_ = 0;         // the window's size then
  int xlibHeight_ = 0;
  bool undrawn_ = false;                // changes wait until the server has copied the last frame out of the picture
  bool undrawnRepaint_ = false;         // and all of it is to be drawn then
  std::optional<WindowSize> realSize_;  // as the X server last told it
  SettingsFile settingsFile_;
  WindowSettings settings_;
  Output output_ = Output::WindowSurface;
  IndexedPicture picture_;

  // The window surface.
  PictureScaler scaler_;
  PixelPalette surfacePalette_{};
  const SDL_Surface* lastSurface_ = nullptr;
  PixelRect lastWhere_;
  std::vector<RowBand> bands_;

  // The renderer.
  SdlRenderer renderer_;
  std::uint32_t textureFormat_ = 0;
  PixelPalette texturePalette_{};
  SdlTexture graphicsTexture_;  // 640x480
  SdlTexture textTexture_;      // 640x400
  SdlTexture upscaled_;         // the picture at whole multiples, before the last smooth step
  int upscaledWidth_ = 0;
  int upscaledHeight_ = 0;
  bool canUpscale_ = false;
};

}  // namespace vk
