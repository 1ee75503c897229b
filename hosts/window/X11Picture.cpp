// Putting the picture into the X window through Xlib, looked up at run time as SDL itself does.
#include "hosts/window/X11Picture.h"

#include <SDL_syswm.h>
#if defined(__linux__)
#include <linux/sockios.h>
#include <sys/ioctl.h>
#endif

#include <array>
#include <bit>

#include "platform/Palette.h"

namespace vk {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
struct Xlib {
  Status (*getWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
  GC (*createGc)(Display*, Drawable, unsigned long, XGCValues*) = nullptr;
  int (*freeGc)(Display*, GC) = nullptr;
  XImage* (*createImage)(Display*, Visual*, unsigned, int, int, char*, unsigned, unsigned, int, int) = nullptr;
  int (*putImage)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned) = nullptr;
  int (*setWindowBackground)(Display*, Window, unsigned long) = nullptr;
  int (*clearArea)(Display*, Window, int, int, unsigned, unsigned, Bool) = nullptr;
  int (*flush)(Display*) = nullptr;
  int (*connectionNumber)(Display*) = nullptr;

  explicit Xlib(void* library) {
    Find(library, "XGetWindowAttributes", getWindowAttributes);
    Find(library, "XCreateGC", createGc);
    Find(library, "XFreeGC", freeGc);
    Find(library, "XCreateImage", createImage);
    Find(library, "XPutImage", putImage);
    Find(library, "XSetWindowBackground", setWindowBackground);
    Find(library, "XClearArea", clearArea);
    Find(library, "XFlush", flush);
    Find(library, "XConnectionNumber", connectionNumber);
  }
  bool Complete() const {
    return getWindowAttributes && createGc && freeGc && createImage && putImage && setWindowBackground && clearArea &&
           flush && connectionNumber;
  }

  template <typename Function>
  static void Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
  }
};

// An image over pixels of ours: it must not free them when it goes.
void DestroyImage(XImage* image) {
  image->data = nullptr;
  image->f.destroy_image(image);
}

// A colour channel of 0-255 in the bits of `mask`.
unsigned long InMask(unsigned value, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const unsigned long top = mask >> shift;
  return ((value * top + 127) / 255) << shift;
}
#endif

}  // namespace

X11Picture::X11Picture(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  xlib_ = SDL_LoadObject("libX11.so.6");
  if (xlib_ == nullptr) return;
  const Xlib x(xlib_);
  if (!x.Complete()) return;
  Display* display = info.info.x11.display;
  XWindowAttributes attributes{};
  if (x.getWindowAttributes(display, info.info.x11.window, &attributes) == 0 || attributes.visual == nullptr ||
      (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor)) {
    return;
  }
  // Pixels made of their colours' bits, as SDL takes them too (a direct-colour window's maps are left as they
  // are); the server must keep this depth in 32-bit pixels, as the picture is drawn.
  char pixel[4] = {};
  XImage* probe = x.createImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0, pixel,
                                1, 1, 32, 4);
  if (probe == nullptr) return;
  const bool fits = probe->bits_per_pixel == 32 &&
                    probe->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
  DestroyImage(probe);
  if (!fits) return;
  display_ = display;
  window_ = info.info.x11.window;
  visual_ = attributes.visual;
  depth_ = attributes.depth;
  connection_ = x.connectionNumber(display);
  std::array<std::uint32_t, 16> palette{};
  for (std::size_t colour = 0; colour < palette.size(); ++colour) {
    const Rgb& rgb = kPalette[colour];
    const Visual& visual = *attributes.visual;
    palette[colour] = static_cast<std::uint32_t>(
        InMask(rgb.red, visual.red_mask) | InMask(rgb.green, visual.green_mask) | InMask(rgb.blue, visual.blue_mask));
  }
  palette_ = palette;
  gc_ = x.createGc(display, window_, 0, nullptr);
#else
  (void)window;
#endif
}

X11Picture::~X11Picture() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (gc_ != nullptr) Xlib(xlib_).freeGc(static_cast<Display*>(display_), static_cast<GC>(gc_));
#endif
  if (xlib_ != nullptr) SDL_UnloadObject(xlib_);
}

void X11Picture::Place(PixelRect where, int width, int height) {
  where_ = where;
  held_.clear();
  if (where.width <= 0 || where.height <= 0) {
    pixels_ = {};  // not shown through here for now
    return;
  }
  // Every row is drawn next; a picture of the same size keeps its pixels until then.
  const std::size_t size = static_cast<std::size_t>(where.width) * static_cast<std::size_t>(where.height);
  if (pixels_.size() != size) pixels_ = std::vector<std::uint32_t>(size);
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!Usable()) return;
  const Xlib x(xlib_);
  auto* display = static_cast<Display*>(display_);
  // The server paints the background itself, here and wherever the window is uncovered: no pixels of ours.
  x.setWindowBackground(display, window_, palette_[0]);
  const PixelRect around[] = {{0, 0, width, where.y},
                              {0, where.y + where.height, width, height - where.y - where.height},
                              {0, where.y, where.x, where.height},
                              {where.x + where.width, where.y, width - where.x - where.width, where.height}};
  for (const PixelRect& part : around) {
    // A width or height of 0 would clear to the window's edge.
    if (part.width <= 0 || part.height <= 0) continue;
    x.clearArea(display, window_, part.x, part.y, static_cast<unsigned>(part.width), static_cast<unsigned>(part.height),
                False);
  }
#else
  (void)width;
  (void)height;
#endif
}

bool X11Picture::Busy() const {
  // What the connection holds that the server has not read (on a local socket, as on TCP); a connection that
  // cannot say is taken as keeping up.
#if defined(__linux__)
  int unread = 0;
  return ioctl(connection_, SIOCOUTQ, &unread) == 0 && unread > 0;
#else
  return false;
#endif
}

bool X11Picture::Send(const std::vector<RowBand>& bands) {
  JoinBands(held_, bands);
  if (held_.empty() || !Usable() || Busy()) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
  const Xlib x(xlib_);
  auto* display = static_cast<Display*>(display_);
  const auto width = static_cast<unsigned>(where_.width);
  XImage* image = x.createImage(display, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_), ZPixmap, 0,
                                reinterpret_cast<char*>(pixels_.data()), width, static_cast<unsigned>(where_.height),
                                32, where_.width * 4);
  if (image == nullptr) return false;
  // Xlib copies the rows out before it returns, cutting a large image into requests the server takes; the
  // flush writes them, and nothing waits for an answer.
  for (const RowBand& band : held_) {
    x.putImage(display, window_, static_cast<GC>(gc_), image, 0, band.first, where_.x, where_.y + band.first, width,
               static_cast<unsigned>(band.count));
  }
  DestroyImage(image);
  x.flush(display);
#endif
  held_.clear();
  return true;
}

}  // namespace vk
