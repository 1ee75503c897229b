// Putting the picture straight into the X window, for a window too large for a drawing surface of its size.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "hosts/picture/PictureScaler.h"
#include "hosts/picture/PixelConversion.h"

namespace vk {

// The largest drawing surface, each way. Any X client may make the window as large as the server allows
// (32767 pixels a side: a surface of 4 GiB); a larger window shows the picture at this size's scale, centred,
// its own black background around it.
constexpr int kLargestSurface = 8192;

// Draws without SDL's surface or renderer, whose size is always the window's. Usable on X11 only, on a
// true-colour (or direct-colour) window of 32-bit pixels.
class X11Picture {
 public:
  explicit X11Picture(SDL_Window* window);
  ~X11Picture();
  X11Picture(const X11Picture&) = delete;
  X11Picture& operator=(const X11Picture&) = delete;

  bool Usable() const { return gc_ != nullptr; }
  // The game's colours as the window's pixels.
  PixelPalette Palette() const;
  // Makes the whole window its background, black.
  void Clear();
  // Puts the rows `bands` of `pixels`, a picture of width x height, at (x, y) in the window.
  void Put(const std::vector<std::uint32_t>& pixels, int width, int height, int x, int y,
           const std::vector<RowBand>& bands);

 private:
  void* xlib_ = nullptr;
  void* display_ = nullptr;
  unsigned long window_ = 0;
  void* visual_ = nullptr;
  int depth_ = 0;
  void* gc_ = nullptr;
};

}  // namespace vk
