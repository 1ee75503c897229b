// Image requests written straight into the X connection's socket, which libxcb lends for it.
#include "hosts/window/X11SocketWriter.h"

#include <SDL.h>

#if defined(__linux__)
#include <X11/Xproto.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#endif

#include <cerrno>
#include <cstring>

namespace vk {

namespace {

// The most a request may say it holds without the big-requests extension, in bytes.
constexpr std::size_t kLargestRequest = 65535 * 4;

// An owner of the socket with nothing to write.
void GiveUp(void*) {}

}  // namespace

X11SocketWriter::X11SocketWriter(void* display, int connection) : connection_(connection) {
#if defined(__linux__)
  xlibXcb_ = SDL_LoadObject("libX11-xcb.so.1");
  xcbLibrary_ = SDL_LoadObject("libxcb.so.1");
  if (xlibXcb_ == nullptr || xcbLibrary_ == nullptr || display == nullptr) return;
  const auto connectionOf = reinterpret_cast<void* (*)(void*)>(SDL_LoadFunction(xlibXcb_, "XGetXCBConnection"));
  const auto takeSocket = reinterpret_cast<decltype(takeSocket_)>(SDL_LoadFunction(xcbLibrary_, "xcb_take_socket"));
  countRequests_ = reinterpret_cast<decltype(countRequests_)>(SDL_LoadFunction(xcbLibrary_, "xcb_writev"));
  if (connectionOf == nullptr || takeSocket == nullptr || countRequests_ == nullptr) return;
  xcb_ = connectionOf(display);
  if (xcb_ != nullptr) takeSocket_ = takeSocket;
#endif
}

X11SocketWriter::~X11SocketWriter() {
  if (owned_) {
    // Taken once more, for an owner that gives it up at the first asking: libxcb asks this writer for it first,
    // and never again.
    std::uint64_t sent = 0;
    takeSocket_(xcb_, &GiveUp, nullptr, 0, &sent);
  }
  if (xcbLibrary_ != nullptr) SDL_UnloadObject(xcbLibrary_);
  if (xlibXcb_ != nullptr) SDL_UnloadObject(xlibXcb_);
}

void X11SocketWriter::GiveBack(void* writer) {
  auto* self = static_cast<X11SocketWriter*>(writer);
  self->WriteOut(true);
  self->owned_ = false;
}

bool X11SocketWriter::Finish() {
  return written_ == out_.size() || (WriteOut(false) && written_ == out_.size());
}

bool X11SocketWriter::WriteOut(bool wait) {
#if defined(__linux__)
  while (written_ < out_.size()) {
    // No signal for a connection the server has closed: Xlib finds it closed at its next read and ends as it
    // always does.
    const ssize_t sent = send(connection_, out_.data() + written_, out_.size() - written_, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) {
      written_ += static_cast<std::size_t>(sent);
    } else if (sent < 0 && errno == EINTR) {
      continue;
    } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!wait) return true;
      pollfd socket{connection_, POLLOUT, 0};
      if (poll(&socket, 1, -1) < 0 && errno != EINTR) break;
    } else {
      break;
    }
  }
  if (written_ == out_.size()) return true;
#else
  (void)wait;
#endif
  written_ = out_.size();  // a broken connection takes nothing more
  return false;
}

bool X11SocketWriter::Write(const std::vector<RowBand>& bands, const std::uint32_t* pixels, int pitch,
                            unsigned long window, unsigned long gc, int depth, int x, int y) {
#if defined(__linux__)
  if (!Usable() || !Finish()) return false;
  for (const RowBand& band : bands) {
    const auto bytes = static_cast<std::size_t>(band.width) * static_cast<std::size_t>(band.count) * 4;
    if (sz_xPutImageReq + bytes > kLargestRequest) return false;
  }
  if (!owned_) {
    std::uint64_t sent = 0;
    if (takeSocket_(xcb_, &X11SocketWriter::GiveBack, this, 0, &sent) == 0) return false;
    owned_ = true;
  }
  out_.clear();
  written_ = 0;
  for (const RowBand& band : bands) {
    const auto rowBytes = static_cast<std::size_t>(band.width) * 4;
    xPutImageReq request{};
    request.reqType = X_PutImage;
    request.format = 2;  // ZPixmap
    request.length = static_cast<CARD16>((sz_xPutImageReq + rowBytes * static_cast<std::size_t>(band.count)) / 4);
    request.drawable = static_cast<CARD32>(window);
    request.gc = static_cast<CARD32>(gc);
    request.width = static_cast<CARD16>(band.width);
    request.height = static_cast<CARD16>(band.count);
    request.dstX = static_cast<INT16>(x + band.left);
    request.dstY = static_cast<INT16>(y + band.first);
    request.depth = static_cast<CARD8>(depth);
    const std::size_t at = out_.size();
    out_.resize(at + sz_xPutImageReq + rowBytes * static_cast<std::size_t>(band.count));
    std::memcpy(out_.data() + at, &request, sz_xPutImageReq);
    std::uint8_t* row = out_.data() + at + sz_xPutImageReq;
    for (int line = band.first; line < band.first + band.count; ++line, row += rowBytes) {
      std::memcpy(row, pixels + static_cast<std::ptrdiff_t>(line) * pitch + band.left, rowBytes);
    }
  }
  // The requests are counted as written, so that Xlib and libxcb number theirs after them.
  countRequests_(xcb_, nullptr, 0, bands.size());
  WriteOut(false);
  return true;
#else
  (void)bands;
  (void)pixels;
  (void)pitch;
  (void)window;
  (void)gc;
  (void)depth;
  (void)x;
  (void)y;
  return false;
#endif
}

}  // namespace vk
