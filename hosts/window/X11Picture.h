// Putting the picture straight into the X window, with no wait for the X server after a frame.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "hosts/picture/PictureFit.h"
#include "hosts/picture/PictureScaler.h"
#include "hosts/picture/PixelConversion.h"

struct SDL_SysWMmsg;

namespace vk {

class X11SocketWriter;

// The largest picture, each way. Any X client may make the window as large as the server allows (32767 pixels
// a side: a picture of 4 GiB); a larger window shows the picture at this size's scale, centred, its own black
// background around it.
constexpr int kLargestSurface = 8192;

// Draws without SDL's surface or renderer. SDL's window surface waits for the server's answer after every frame
// (a round trip, a quarter of play's processor time); here the program sends a frame and goes on. A few changed
// rows, as a tick of play has, are written down the connection; more go through memory shared with the server
// (MIT-SHM, on a local display), which tells when it has copied them out. Either way one frame at most is on
// its way: a slow server is never sent more. Usable on X11 only, on a true-colour (or direct-colour) window of
// 32-bit pixels.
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
  // Whether the picture may be drawn into now: not while the server is still copying a frame out of it.
  bool Ready();
  // The picture's pixels, to draw into when Ready.
  PixelTarget Pixels() { return {pixels_, pitch_}; }
  // Sends the picture's rows `bands`, and any held before. While the server has not yet read the last frame
  // sent down the connection, a few rows are held instead. True when a frame went.
  bool Send(const std::vector<RowBand>& bands);
  // Whether rows are held for a later Send.
  bool Holding() const;
  // What an event from the server, read by SDL, says of the last frame: whether it has been copied out.
  void Notice(const SDL_SysWMmsg& message);

 private:
  // Whether the connection still holds bytes that the server has not read.
  bool Busy() const;
  // The picture's pixels for a picture of width x height, in shared memory where the server takes it.
  void MakeImage(int width, int height);
  void FreeImage();

  struct Shared;  // a segment of memory shared with the server
  struct Calls;   // the functions of libX11 and libXext that draw
  void* xlib_ = nullptr;
  void* xext_ = nullptr;
  void* display_ = nullptr;
  unsigned long window_ = 0;
  void* visual_ = nullptr;
  int depth_ = 0;
  int connection_ = -1;
  void* gc_ = nullptr;
  PixelPalette palette_{};
  PixelRect where_;
  void* image_ = nullptr;  // the picture's pixels as the server takes them
  std::uint32_t* pixels_ = nullptr;
  int pitch_ = 0;
  std::vector<std::uint32_t> ownPixels_;  // where no memory is shared
  std::unique_ptr<Shared> shared_;        // while the picture's pixels are shared
  std::unique_ptr<Calls> calls_;
  unsigned long gcId_ = 0;                   // the drawing's graphics context, as the server knows it
  std::unique_ptr<X11SocketWriter> writer_;  // for frames of a few rows
  unsigned written_ = 0;                     // frames that went down the connection
  bool mayShare_ = false;
  int copiedEvent_ = -1;       // the event type that says a shared frame has been copied out
  bool copying_ = false;       // the server has not yet said so of the last one
  std::vector<RowBand> held_;  // rows drawn and not yet sent, in order, apart
};

}  // namespace vk
