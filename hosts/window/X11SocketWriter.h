// Writing a frame's few rows straight into the X connection's socket, in one system call.
#pragma once

#include <cstdint>
#include <vector>

#include "hosts/picture/PictureScaler.h"

namespace vk {

// Xlib writes a request by polling the socket first and reads it after each flush, three system calls more
// than the write; at a frame a tick they cost more than the frame's pixels. This takes the socket from Xlib
// for as long as nobody else writes (libxcb hands it back before anyone does, and Xlib's sequence numbers
// count these requests too), and writes the rows of a frame as image requests of its own. A frame that the
// socket will not take whole waits, unsent, for the next Finish; the socket is never waited on for a frame.
// Usable on X11 only, with libxcb under Xlib.
class X11SocketWriter {
 public:
  // `display` is the Xlib display, `connection` its socket.
  X11SocketWriter(void* display, int connection);
  ~X11SocketWriter();
  X11SocketWriter(const X11SocketWriter&) = delete;
  X11SocketWriter& operator=(const X11SocketWriter&) = delete;

  bool Usable() const { return takeSocket_ != nullptr; }
  // Whether the socket has not yet taken all of the last frame.
  bool Unfinished() const { return written_ < out_.size(); }
  // Writes what is left of the last frame, as far as the socket takes it. True when nothing is left.
  bool Finish();
  // Writes `bands` of `pixels` (32-bit ones, `pitch` pixels a row) to `window` at `x`, `y` of the window, as
  // requests drawing with `gc` at `depth`. False when the socket could not be had; Xlib must send them then.
  bool Write(const std::vector<RowBand>& bands, const std::uint32_t* pixels, int pitch, unsigned long window,
             unsigned long gc, int depth, int x, int y);

 private:
  // libxcb asks for the socket back: what is left is written, waiting for the socket as Xlib itself would.
  static void GiveBack(void* writer);
  // Writes until all is written or, unless `wait`, the socket is full. False on a broken connection.
  bool WriteOut(bool wait);

  int connection_;
  void* xlibXcb_ = nullptr;
  void* xcbLibrary_ = nullptr;
  void* xcb_ = nullptr;
  int (*takeSocket_)(void*, void (*)(void*), void*, int, std::uint64_t*) = nullptr;
  int (*countRequests_)(void*, void*, int, std::uint64_t) = nullptr;
  bool owned_ = false;             // the socket is this writer's until libxcb asks for it
  std::vector<std::uint8_t> out_;  // the requests of the last frame
  std::size_t written_ = 0;        // how much of them the socket has taken
};

}  // namespace vk
