// Putting the picture straight into the X window, with no wait for the X server after a frame.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "hosts/picture/PictureFit.h"
#include "hosts/picture/PictureScaler.h"
#include "hosts/picture/PixelConversion.h"

namespace vk {

// The largest picture, each way. Any X client may make the window as large as the server allows (32767 pixels
// a side: a picture of 4 GiB); a larger window shows the picture at this size's scale, centred, its own black
// background around it.
constexpr int kLargestSurface = 8192;

// Draws without SDL's surface or renderer. SDL's window surface waits for the server to answer after every frame
// (a round trip, a quarter of play's processor time); here a frame's changed rows are written to the server's
// connection and the program goes on. Usable on X11 only, on a true-colour (or direct-colour) window of 32-bit
// pixels.
class X11Picture {
 public:
  explicit X11Picture(SDL_Window* window);
  ~X11Picture();
  X11Picture(const X11Picture&) = delete;
  X11Picture& operator=(const X11Picture&) = delete;

  bool Usable() const { return gc_ != nullptr; }
  // The game's colours as the window's pixels.
  const PixelPalette& Palette() const { return palette_; }
  // Puts the picture at `where` in a window of width x height, its rows all to be drawn and sent again, and
  // makes the window around it black (the server's own background, here and wherever the window grows).
  void Place(PixelRect where, int width, int height);
  PixelRect Where() const { return where_; }
  // The picture's pixels, to draw into.
  PixelTarget Pixels() { return {pixels_.data(), where_.width}; }
  // Sends the picture's rows `bands`, and any held before. While the server has not yet read the last frame
  // sent, they are held instead, so that a slow server is never sent more than a frame ahead. True when a
  // frame went.
  bool Send(const std::vector<RowBand>& bands);
  // Whether rows are held for a later Send.
  bool Holding() const { return !held_.empty(); }

 private:
  // Whether the connection still holds bytes that the server has not read.
  bool Busy() const;

  void* xlib_ = nullptr;
  void* display_ = nullptr;
  unsigned long window_ = 0;
  void* visual_ = nullptr;
  int depth_ = 0;
  int connection_ = -1;
  void* gc_ = nullptr;
  PixelPalette palette_{};
  PixelRect where_;
  std::vector<std::uint32_t> pixels_;
  std::vector<RowBand> held_;  // rows drawn and not yet sent, in order, apart
};

}  // namespace vk
