// What the X server itself says about the window: its real size, and whether a window manager can make it
// full screen.
#pragma once

#include <SDL.h>

#include <optional>

struct SDL_SysWMmsg;

namespace vk {

struct WindowSize {
  int width = 0, height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// What a window manager puts around the window (title bar and edges), in pixels on each side.
struct WindowFrame {
  int left = 0, right = 0, top = 0, bottom = 0;
  friend bool operator==(const WindowFrame&, const WindowFrame&) = default;
};

// SDL takes the size it asked for as the window's size before the window manager has answered, and keeps it
// when none answers (no window manager, or one without full screen). The X server knows the truth. Usable on
// X11 only; elsewhere SDL's word is all there is.
class X11Window {
 public:
  explicit X11Window(SDL_Window* window);
  ~X11Window();
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  bool Usable() const { return display_ != nullptr; }
  // The window's size on the server; nothing when it cannot say.
  std::optional<WindowSize> Size() const;
  // Who can make the window full screen: a running window manager that offers it (_NET_WM_STATE_FULLSCREEN),
  // one that does not, or none at all (the window itself must then cover the screen). On other systems than
  // X11, the system.
  enum class Manager { Fullscreen, NoFullscreen, Missing };
  Manager WindowManager() const;
  // The frame the window manager will put around the window, asked for before the window is shown
  // (_NET_REQUEST_FRAME_EXTENTS), so that it opens at a size that fits the screen with it. None without a window
  // manager, and none known from one that does not answer such a request.
  WindowFrame FrameToCome() const;
  // Asks the X server to tell when the window is covered by others or seen again (Covered reads the answers).
  void WatchVisibility() const;
  // What a window-system event says of the window being fully covered by others; nothing when it says nothing.
  static std::optional<bool> Covered(const SDL_SysWMmsg& message);
  // Writes the UTF-8 title into the window's older title properties (WM_NAME, WM_ICON_NAME) as Latin-1, or as
  // compound text when it holds characters beyond Latin-1 (SDL writes its UTF-8 bytes there as if they were
  // Latin-1, which panels show as "sÃ¤Ã¤tÃ¶"), and the icon's name as UTF-8 (_NET_WM_ICON_NAME).
  void SetLegacyTitle(const char* utf8) const;

 private:
  // Whether a running window manager follows the desktop conventions and names `name` among those it follows
  // (_NET_SUPPORTED).
  bool Supports(const char* name) const;

  void* xlib_ = nullptr;
  void* display_ = nullptr;
  unsigned long window_ = 0;
};

}  // namespace vk
