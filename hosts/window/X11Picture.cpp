// Putting the picture into the X window through Xlib, looked up at run time as SDL itself does.
#include "hosts/window/X11Picture.h"

#include <SDL_syswm.h>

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
  int (*clearWindow)(Display*, Window) = nullptr;
  int (*flush)(Display*) = nullptr;

  explicit Xlib(void* library) {
    Find(library, "XGetWindowAttributes", getWindowAttributes);
    Find(library, "XCreateGC", createGc);
    Find(library, "XFreeGC", freeGc);
    Find(library, "XCreateImage", createImage);
    Find(library, "XPutImage", putImage);
    Find(library, "XSetWindowBackground", setWindowBackground);
    Find(library, "XClearWindow", clearWindow);
    Find(library, "XFlush", flush);
  }
  bool Complete() const {
    return getWindowAttributes && createGc && freeGc && createImage && putImage && setWindowBackground && clearWindow &&
           flush;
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

PixelPalette X11Picture::Palette() const {
  std::array<std::uint32_t, 16> palette{};
#if defined(SDL_VIDEO_DRIVER_X11)
  const auto* visual = static_cast<const Visual*>(visual_);
  for (std::size_t colour = 0; visual != nullptr && colour < palette.size(); ++colour) {
    const Rgb& rgb = kPalette[colour];
    palette[colour] =
        static_cast<std::uint32_t>(InMask(rgb.red, visual->red_mask) | InMask(rgb.green, visual->green_mask) |
                                   InMask(rgb.blue, visual->blue_mask));
  }
#endif
  return palette;
}

void X11Picture::Clear() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!Usable()) return;
  const Xlib x(xlib_);
  auto* display = static_cast<Display*>(display_);
  // The server paints the background itself, here and wherever the window is uncovered: no pixels of ours.
  x.setWindowBackground(display, window_, Palette()[0]);
  x.clearWindow(display, window_);
#endif
}

void X11Picture::Put(const std::vector<std::uint32_t>& pixels, int width, int height, int left, int top,
                     const std::vector<RowBand>& bands) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!Usable() || bands.empty()) return;
  const Xlib x(xlib_);
  auto* display = static_cast<Display*>(display_);
  char* data = reinterpret_cast<char*>(const_cast<std::uint32_t*>(pixels.data()));
  XImage* image = x.createImage(display, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_), ZPixmap, 0, data,
                                static_cast<unsigned>(width), static_cast<unsigned>(height), 32, width * 4);
  if (image == nullptr) return;
  // Xlib cuts a large image into requests the server takes.
  for (const RowBand& band : bands) {
    x.putImage(display, window_, static_cast<GC>(gc_), image, 0, band.first, left, top + band.first,
               static_cast<unsigned>(width), static_cast<unsigned>(band.count));
  }
  DestroyImage(image);
  x.flush(display);
#else
  (void)pixels;
  (void)width;
  (void)height;
  (void)left;
  (void)top;
  (void)bands;
#endif
}

}  // namespace vk
