// Putting the picture into the X window through Xlib (and MIT-SHM), looked up at run time as SDL itself does.
#include "hosts/window/X11Picture.h"
#include "hosts/window/X11SocketWriter.h"
#include "hosts/window/XlibOfWindow.h"

#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif
#if defined(__linux__)
#include <linux/sockios.h>
#include <sys/ioctl.h>
#endif

#include <array>
#include <bit>
#include <string_view>

#include "platform/Palette.h"

namespace vk {

namespace {

// A frame of at least this many bytes goes through shared memory, when there is some; fewer go down the
// connection, which costs the server less than a round of shared-memory copying and its answer, written
// straight into the socket.
constexpr std::size_t kSharedBytes = 64 * 1024;
// Of the frames written straight into the socket, every this many goes through Xlib instead: Xlib then sees
// how many requests have gone without an answer from the server (as in a long watched game, with no keys),
// and asks for one before their 16-bit numbers could wrap around unseen.
constexpr unsigned kThroughXlibEvery = 4096;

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
  GContext (*gcontextOf)(GC) = nullptr;
  int (*sync)(Display*, Bool) = nullptr;
  XErrorHandler (*setErrorHandler)(XErrorHandler) = nullptr;
  Bool (*checkTypedWindowEvent)(Display*, Window, int, XEvent*) = nullptr;
  char* (*displayString)(Display*) = nullptr;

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
    Find(library, "XGContextFromGC", gcontextOf);
    Find(library, "XSync", sync);
    Find(library, "XSetErrorHandler", setErrorHandler);
    Find(library, "XCheckTypedWindowEvent", checkTypedWindowEvent);
    Find(library, "XDisplayString", displayString);
  }
  bool Complete() const {
    return getWindowAttributes && createGc && freeGc && createImage && putImage && setWindowBackground && clearArea &&
           flush && connectionNumber && gcontextOf && sync && setErrorHandler && checkTypedWindowEvent && displayString;
  }

  template <typename Function>
  static void Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
  }
};

// MIT-SHM, from libXext.
struct Xext {
  Bool (*queryExtension)(Display*) = nullptr;
  int (*eventBase)(Display*) = nullptr;
  XImage* (*createImage)(Display*, Visual*, unsigned, int, char*, XShmSegmentInfo*, unsigned, unsigned) = nullptr;
  Bool (*attach)(Display*, XShmSegmentInfo*) = nullptr;
  Bool (*detach)(Display*, XShmSegmentInfo*) = nullptr;
  Bool (*putImage)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned, Bool) = nullptr;

  explicit Xext(void* library) {
    if (library == nullptr) return;
    Xlib::Find(library, "XShmQueryExtension", queryExtension);
    Xlib::Find(library, "XShmGetEventBase", eventBase);
    Xlib::Find(library, "XShmCreateImage", createImage);
    Xlib::Find(library, "XShmAttach", attach);
    Xlib::Find(library, "XShmDetach", detach);
    Xlib::Find(library, "XShmPutImage", putImage);
  }
  bool Complete() const { return queryExtension && eventBase && createImage && attach && detach && putImage; }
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

bool attachRefused = false;
int RefuseAttach(Display*, XErrorEvent*) {
  attachRefused = true;
  return 0;
}

// A display on this machine, reached through a local socket: only such a server can see our memory.
bool IsLocal(std::string_view name) {
  return name.starts_with(':') || name.starts_with("unix:");
}
#endif

}  // namespace

#if defined(SDL_VIDEO_DRIVER_X11)
struct X11Picture::Shared {
  XShmSegmentInfo segment{};
};
// Looked up once: a lookup by name costs more than the frame it would send.
struct X11Picture::Calls {
  Xlib x;
  Xext shm;
  Calls(void* xlib, void* xext) : x(xlib), shm(xext) {}
};
#else
struct X11Picture::Shared {};
struct X11Picture::Calls {};
#endif

X11Picture::X11Picture(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  xlib_ = LoadXlibOf(window, info);
  if (xlib_ == nullptr) return;
  xext_ = SDL_LoadObject("libXext.so.6");
  calls_ = std::make_unique<Calls>(xlib_, xext_);
  const Xlib& x = calls_->x;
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
  const Xext& shm = calls_->shm;
  const char* name = x.displayString(display);
  mayShare_ = shm.Complete() && name != nullptr && IsLocal(name) && shm.queryExtension(display) == True;
  if (mayShare_) copiedEvent_ = shm.eventBase(display) + ShmCompletion;
  gc_ = x.createGc(display, window_, 0, nullptr);
  if (gc_ != nullptr) {
    gcId_ = x.gcontextOf(static_cast<GC>(gc_));
    writer_ = std::make_unique<X11SocketWriter>(display, connection_);
  }
#else
  (void)window;
#endif
}

X11Picture::~X11Picture() {
  writer_.reset();  // the socket back to Xlib
  FreeImage();
#if defined(SDL_VIDEO_DRIVER_X11)
  if (gc_ != nullptr) calls_->x.freeGc(static_cast<Display*>(display_), static_cast<GC>(gc_));
#endif
  if (xext_ != nullptr) SDL_UnloadObject(xext_);
  if (xlib_ != nullptr) SDL_UnloadObject(xlib_);
}

void X11Picture::Place(PixelRect where, int width, int height) {
  const bool resized = where.width != where_.width || where.height != where_.height;
  where_ = where;
  held_.clear();
  if (where.width <= 0 || where.height <= 0) {
    FreeImage();  // not shown through here for now
    return;
  }
  // Every row is drawn next; a picture of the same size keeps its pixels until then.
  if (resized || image_ == nullptr) MakeImage(where.width, where.height);
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!Usable()) return;
  const Xlib& x = calls_->x;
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

void X11Picture::MakeImage(int width, int height) {
  FreeImage();
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!Usable()) return;
  const Xlib& x = calls_->x;
  auto* display = static_cast<Display*>(display_);
  auto* visual = static_cast<Visual*>(visual_);
  const auto depth = static_cast<unsigned>(depth_);
  if (mayShare_) {
    const Xext& shm = calls_->shm;
    auto shared = std::make_unique<Shared>();
    XShmSegmentInfo& segment = shared->segment;
    XImage* image = shm.createImage(display, visual, depth, ZPixmap, nullptr, &segment, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height));
    if (image != nullptr && image->bytes_per_line % 4 == 0) {
      const auto bytes = static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height);
      segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
      void* address = segment.shmid < 0 ? reinterpret_cast<void*>(-1) : shmat(segment.shmid, nullptr, 0);
      if (address != reinterpret_cast<void*>(-1)) {
        segment.shmaddr = image->data = static_cast<char*>(address);
        segment.readOnly = False;
        // A server that cannot take the memory says so in an error: asked once for each size.
        attachRefused = false;
        const XErrorHandler previous = x.setErrorHandler(RefuseAttach);
        const bool attached = shm.attach(display, &segment) == True && x.sync(display, False) != 0 && !attachRefused;
        x.setErrorHandler(previous);
        // Gone once both sides let go of it, whatever happens to the program.
        shmctl(segment.shmid, IPC_RMID, nullptr);
        if (attached) {
          image_ = image;
          pixels_ = reinterpret_cast<std::uint32_t*>(address);
          pitch_ = image->bytes_per_line / 4;
          shared_ = std::move(shared);
          return;
        }
        shmdt(address);
        mayShare_ = false;  // the server will not take our memory: the connection alone, from now on
      } else if (segment.shmid >= 0) {
        shmctl(segment.shmid, IPC_RMID, nullptr);
      }
    }
    // Memory the system would not give (a picture of hundreds of megabytes) goes down the connection.
    if (image != nullptr) DestroyImage(image);
  }
  ownPixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  image_ = x.createImage(display, visual, depth, ZPixmap, 0, reinterpret_cast<char*>(ownPixels_.data()),
                         static_cast<unsigned>(width), static_cast<unsigned>(height), 32, width * 4);
  if (image_ == nullptr) {
    ownPixels_ = {};
    return;
  }
  pixels_ = ownPixels_.data();
  pitch_ = width;
#else
  (void)width;
  (void)height;
#endif
}

void X11Picture::FreeImage() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (image_ != nullptr) DestroyImage(static_cast<XImage*>(image_));
  if (shared_) {
    // The server lets go after any copy still to come from it.
    calls_->shm.detach(static_cast<Display*>(display_), &shared_->segment);
    shmdt(shared_->segment.shmaddr);
    shared_.reset();
  }
#endif
  image_ = nullptr;
  pixels_ = nullptr;
  pitch_ = 0;
  copying_ = false;
  ownPixels_ = {};
}

bool X11Picture::Ready() {
  if (!copying_) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
  // Looks without waiting: the server's word may have come since.
  XEvent event;
  if (calls_->x.checkTypedWindowEvent(static_cast<Display*>(display_), window_, copiedEvent_, &event) == True) {
    copying_ = false;
  }
#endif
  return !copying_;
}

void X11Picture::Notice(const SDL_SysWMmsg& message) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (copying_ && message.subsystem == SDL_SYSWM_X11 && message.msg.x11.event.type == copiedEvent_ &&
      message.msg.x11.event.xany.window == window_) {
    copying_ = false;
  }
#else
  (void)message;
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

bool X11Picture::Holding() const {
  return !held_.empty() || (writer_ && writer_->Unfinished());
}

bool X11Picture::Send(const std::vector<RowBand>& bands) {
  JoinBands(held_, bands);
  // What the socket did not take of the last frame goes first, and this one only after it.
  if (writer_ && !writer_->Finish()) return false;
  if (held_.empty() || image_ == nullptr || copying_) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
  std::size_t pixels = 0;
  for (const RowBand& band : held_)
    pixels += static_cast<std::size_t>(band.count) * static_cast<std::size_t>(band.width);
  const bool shared = shared_ && pixels * 4 >= kSharedBytes;
  // A few rows wait while the server has not read the last frame's; shared ones wait for its word instead.
  if (!shared && Busy()) return false;
  if (!shared && writer_->Usable() && pixels * 4 <= kSharedBytes && ++written_ % kThroughXlibEvery != 0 &&
      writer_->Write(held_, pixels_, pitch_, window_, gcId_, depth_, where_.x, where_.y)) {
    held_.clear();
    return true;
  }
  const Xlib& x = calls_->x;
  auto* display = static_cast<Display*>(display_);
  auto* image = static_cast<XImage*>(image_);
  auto* gc = static_cast<GC>(gc_);
  for (std::size_t i = 0; i < held_.size(); ++i) {
    // Only the columns that changed go, of the rows that did.
    const RowBand& band = held_[i];
    const int x0 = where_.x + band.left, y = where_.y + band.first;
    const auto width = static_cast<unsigned>(band.width), count = static_cast<unsigned>(band.count);
    if (shared) {
      // The server says when it has copied the last band out; the picture is not drawn into until then.
      const Bool tell = i + 1 == held_.size() ? True : False;
      calls_->shm.putImage(display, window_, gc, image, band.left, band.first, x0, y, width, count, tell);
    } else {
      // Xlib copies the rows out before it returns, cutting a large image into requests the server takes.
      x.putImage(display, window_, gc, image, band.left, band.first, x0, y, width, count);
    }
  }
  copying_ = shared;
  // Written now; nothing waits for an answer.
  x.flush(display);
#endif
  held_.clear();
  return true;
}

}  // namespace vk
