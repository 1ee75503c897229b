// Asking the X server about the window through Xlib, looked up at run time as SDL itself does.
#include "hosts/window/X11Window.h"
#include "hosts/window/XlibOfWindow.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Cp437.h"

namespace vk {

namespace {

// Atoms predefined by the X protocol have the same number on every server, so these need no
// XInternAtom call.
constexpr unsigned long kAtomType = 4;      // XA_ATOM
constexpr unsigned long kWindowType = 33;   // XA_WINDOW
constexpr unsigned long kCardinalType = 6;  // XA_CARDINAL
// XGetWindowProperty returns zero on success, the opposite of XGetGeometry and
// XGetWindowAttributes, where zero means failure.
constexpr int kSuccess = 0;

using Atom = unsigned long;
using XWindow = unsigned long;
using ErrorHandler = int (*)(void*, void*);
constexpr Atom kStringType = 31;    // XA_STRING
constexpr Atom kIconNameAtom = 37;  // XA_WM_ICON_NAME
constexpr Atom kNameAtom = 39;      // XA_WM_NAME
constexpr int kReplace = 0;         // PropModeReplace

// The title as Latin-1 (STRING), or as compound text that carries it in UTF-8 when Latin-1 lacks a character.
std::pair<std::string, bool> LegacyText(std::string_view utf8) {
  // Built up on the chance that every character fits: U+00E4 becomes the single byte E4, but one
  // U+20AC anywhere discards what has been gathered and sends the whole title as compound text.
  std::string latin1;
  for (std::string_view rest = utf8; !rest.empty();) {
    const std::optional<char32_t> codePoint = DecodeUtf8(rest);
    // DEL and the control codes 0x80 to 0x9F count as not fitting, and so does malformed UTF-8,
    // whose bytes then travel unchanged inside the segment.
    if (!codePoint || *codePoint > 0xFF || (*codePoint >= 0x7F && *codePoint < 0xA0)) {
      return {"\x1B%G" + std::string(utf8) + "\x1B%@", true};  // compound text's UTF-8 segment
    }
    latin1 += static_cast<char>(*codePoint);
  }
  return {latin1, false};
}

// The libX11 functions used here, looked up by name each time one of these is built. It does not
// own the library, so the pointers hold only while the window keeps `xlib_` loaded.
struct Xlib {
  int (*getGeometry)(void*, XWindow, XWindow*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*) = nullptr;
  Atom (*internAtom)(void*, const char*, int) = nullptr;
  XWindow (*defaultRoot)(void*) = nullptr;
  int (*getProperty)(void*, XWindow, Atom, long, long, int, Atom, Atom*, int*, unsigned long*, unsigned long*,
                     unsigned char**) = nullptr;
  int (*free)(void*) = nullptr;
  ErrorHandler (*setErrorHandler)(ErrorHandler) = nullptr;
  int (*sync)(void*, int) = nullptr;
  int (*changeProperty)(void*, XWindow, Atom, Atom, int, int, const unsigned char*, int) = nullptr;
  int (*getWindowAttributes)(void*, XWindow, XWindowAttributes*) = nullptr;
  int (*selectInput)(void*, XWindow, long) = nullptr;
  int (*sendEvent)(void*, XWindow, int, long, XEvent*) = nullptr;

  explicit Xlib(void* library) {
    Find(library, "XGetGeometry", getGeometry);
    Find(library, "XInternAtom", internAtom);
    Find(library, "XDefaultRootWindow", defaultRoot);
    Find(library, "XGetWindowProperty", getProperty);
    Find(library, "XFree", free);
    Find(library, "XSetErrorHandler", setErrorHandler);
    Find(library, "XSync", sync);
    Find(library, "XChangeProperty", changeProperty);
    Find(library, "XGetWindowAttributes", getWindowAttributes);
    Find(library, "XSelectInput", selectInput);
    Find(library, "XSendEvent", sendEvent);
  }
  // All or nothing: the window takes its display only when this holds, so the methods that check
  // the display need not check each pointer.
  bool Complete() const {
    return getGeometry && internAtom && defaultRoot && getProperty && free && setErrorHandler && sync &&
           changeProperty && getWindowAttributes && selectInput && sendEvent;
  }

  template <typename Function>
  static void Find(void* library, const char* name, Function& function) {
    // The cast checks nothing, so each field's signature must match Xlib's own by hand. A name the
    // library lacks leaves a null pointer.
    function = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
  }
};

// Stands in for Xlib's default error handler, which ends the process on a protocol error. Xlib
// ignores the returned value.
int IgnoreError(void*, void*) {
  return 0;
}

// The property's values as 32-bit items (Xlib hands them as longs); empty when it is missing.
template <typename Use>
void WithProperty(const Xlib& x, void* display, XWindow window, Atom property, Atom type, Use use) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length is counted in 32-bit units, so at most 4096 items (16384 bytes) are read and the
  // rest is only reported in `after`. The 0 after it keeps the property on the window.
  if (x.getProperty(display, window, property, 0, 4096, 0, type, &actualType, &format, &count, &after, &data) !=
      kSuccess) {
    return;
  }
  // A property of another type comes back with its real type and no items, so `use` is not called
  // for it.
  if (data != nullptr && actualType == type && format == 32) {
    use(std::span<const unsigned long>(reinterpret_cast<const unsigned long*>(data), count));
  }
  // The memory is Xlib's and goes here, after `use` has returned: a callback must copy what it
  // wants to keep.
  if (data != nullptr) x.free(data);
}

}  // namespace

X11Window::X11Window(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  xlib_ = LoadXlibOf(window, info);
  // Returning here leaves `display_` null, which marks the object unusable, while a loaded library
  // stays in `xlib_` for the destructor.
  if (xlib_ == nullptr || !Xlib(xlib_).Complete()) return;
  // Borrowed from SDL, whose connection it remains: it is never closed here, and the SDL window
  // must outlive this object's calls.
  display_ = info.info.x11.display;
  window_ = info.info.x11.window;
#else
  (void)window;
#endif
}

X11Window::~X11Window() {
  if (xlib_ != nullptr) SDL_UnloadObject(xlib_);
}

std::optional<WindowSize> X11Window::Size() const {
  if (display_ == nullptr) return std::nullopt;
  const Xlib x(xlib_);
  XWindow root = 0;
  int left = 0, top = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (x.getGeometry(display_, window_, &root, &left, &top, &width, &height, &border, &depth) == 0) return std::nullopt;
  return WindowSize{static_cast<int>(width), static_cast<int>(height)};
}

void X11Window::SetLegacyTitle(const char* utf8) const {
  if (display_ == nullptr) return;
  const Xlib x(xlib_);
  const auto [text, compound] = LegacyText(utf8);
  // The 0 has the server create the atom if nobody has named it yet, so a valid type comes back
  // either way.
  const Atom type = compound ? x.internAtom(display_, "COMPOUND_TEXT", 0) : kStringType;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const int length = static_cast<int>(text.size());
  // Replacing overwrites whatever SDL put there, so this must run after SDL has set the title.
  // With format 8 the length is a count of bytes.
  x.changeProperty(display_, window_, kNameAtom, type, 8, kReplace, bytes, length);
  x.changeProperty(display_, window_, kIconNameAtom, type, 8, kReplace, bytes, length);
  // The icon's name in UTF-8 too, as the title has it.
  const std::string_view whole(utf8);
  x.changeProperty(display_, window_, x.internAtom(display_, "_NET_WM_ICON_NAME", 0),
                   x.internAtom(display_, "UTF8_STRING", 0), 8, kReplace,
                   reinterpret_cast<const unsigned char*>(whole.data()), static_cast<int>(whole.size()));
}

WindowFrame X11Window::FrameToCome() const {
  // Asking first spares the start the full wait below under a window manager that would never
  // answer.
  if (display_ == nullptr || !Supports("_NET_REQUEST_FRAME_EXTENTS")) return {};
  const Xlib x(xlib_);
  const XWindow root = x.defaultRoot(display_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window_;
  event.xclient.message_type = x.internAtom(display_, "_NET_REQUEST_FRAME_EXTENTS", 0);
  event.xclient.format = 32;
  // Sent to the root with these masks, the message reaches the window manager, which is the client
  // listening for them there, and not the window itself.
  x.sendEvent(display_, root, 0, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  // The window manager answers by setting the frame's property on the window; a start waits for it a moment.
  const Atom extents = x.internAtom(display_, "_NET_FRAME_EXTENTS", 0);
  constexpr Uint32 kPatienceMs = 250;
  const Uint32 start = SDL_GetTicks();
  for (;;) {
    // Pushes the request out and waits until the server has handled it. The 0 keeps queued events,
    // which SDL has still to read.
    x.sync(display_, 0);
    std::optional<WindowFrame> frame;
    WithProperty(x, display_, window_, extents, kCardinalType, [&](std::span<const unsigned long> sides) {
      // Too short a list counts as no answer yet, and the loop goes on.
      if (sides.size() < 4) return;
      // A side beyond any screen is no frame's.
      const auto side = [](unsigned long value) { return static_cast<int>(std::min(value, 4096UL)); };
      // The property's order is left, right, top, bottom, the same as the fields of WindowFrame.
      frame = WindowFrame{side(sides[0]), side(sides[1]), side(sides[2]), side(sides[3])};
    });
    if (frame) return *frame;
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x0000000A
    // gives 26. Tested after the read, so the property is looked at at least once.
    if (SDL_GetTicks() - start >= kPatienceMs) return {};
    SDL_Delay(2);
  }
}

void X11Window::WatchVisibility() const {
  if (display_ == nullptr) return;
  const Xlib x(xlib_);
  XWindowAttributes attributes{};
  if (x.getWindowAttributes(display_, window_, &attributes) == 0) return;
  // XSelectInput replaces this client's whole mask, so the present one is carried over; without it
  // SDL would stop getting its keys and other events.
  x.selectInput(display_, window_, attributes.your_event_mask | VisibilityChangeMask);
  // SDL hands on the X server's events as they are only when asked.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

std::optional<bool> X11Window::Covered(const SDL_SysWMmsg& message) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != VisibilityNotify) return std::nullopt;
  // A partly covered window gives false, just as one in full view does.
  return message.msg.x11.event.xvisibility.state == VisibilityFullyObscured;
#else
  (void)message;
  return std::nullopt;
#endif
}

X11Window::Manager X11Window::WindowManager() const {
  // Without an X display the system itself is taken to manage full screen.
  if (display_ == nullptr) return Manager::Fullscreen;
  const Xlib x(xlib_);
  const XWindow root = x.defaultRoot(display_);
  // A window manager, of whatever kind, is the one client that redirects the root's children.
  XWindowAttributes rootAttributes{};
  // `all_event_masks` joins the masks of all clients, and the server lets only one client at a
  // time select redirection on a window.
  const bool managed = x.getWindowAttributes(display_, root, &rootAttributes) != 0 &&
                       (rootAttributes.all_event_masks & SubstructureRedirectMask) != 0;
  if (!managed) return Manager::Missing;
  return Supports("_NET_WM_STATE_FULLSCREEN") ? Manager::Fullscreen : Manager::NoFullscreen;
}

bool X11Window::Supports(const char* name) const {
  // Callers must have checked `display_` already; it is used here unchecked.
  const Xlib x(xlib_);
  const XWindow root = x.defaultRoot(display_);
  const Atom check = x.internAtom(display_, "_NET_SUPPORTING_WM_CHECK", 0);
  // A window manager that follows the desktop conventions names a window of its own on the root and on itself;
  // a name left behind by one that has gone names a window that no longer answers.
  XWindow manager = 0;
  WithProperty(x, display_, root, check, kWindowType, [&](std::span<const unsigned long> values) {
    if (!values.empty()) manager = values[0];
  });
  if (manager == 0) return false;
  bool alive = false;
  // Reading from a window that is gone raises a BadWindow error. The handler serves the whole
  // process, so it is swapped only around this one read.
  const ErrorHandler previous = x.setErrorHandler(IgnoreError);
  WithProperty(x, display_, manager, check, kWindowType,
               [&](std::span<const unsigned long> values) { alive = !values.empty() && values[0] == manager; });
  // Brings in any error still on its way before the previous handler returns.
  x.sync(display_, 0);
  x.setErrorHandler(previous);
  // A failed read never set `alive`, so a leftover name ends here and its stale list of features
  // is not believed.
  if (!alive) return false;
  const Atom wanted = x.internAtom(display_, name, 0);
  bool supported = false;
  WithProperty(x, display_, root, x.internAtom(display_, "_NET_SUPPORTED", 0), kAtomType,
               [&](std::span<const unsigned long> atoms) {
                 for (const unsigned long atom : atoms) supported = supported || atom == wanted;
               });
  return supported;
}

}  // namespace vk
