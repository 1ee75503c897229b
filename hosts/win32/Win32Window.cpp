// The game's window on Windows: a window whose pixels the processor draws, scaled as the SDL window scales them.
#include "hosts/win32/Win32Window.h"

#include <timeapi.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "hosts/shell/WindowChoices.h"
#include "hosts/system/WideText.h"
#include "platform/Palette.h"

namespace vk {

namespace {

constexpr wchar_t kClassName[] = L"Vinhakierukka";
constexpr char kTitle[] = "Vinhakierukka";
constexpr int kDefaultRefreshRate = 60;
constexpr DWORD kWindowedStyle = WS_OVERLAPPEDWINDOW;
// The icon in the program's resources.
constexpr int kIconResource = 1;
// Messages of the system that mingw's headers may lack.
constexpr UINT kDpiChanged = 0x02E0;
constexpr DWORD kHighResolutionTimer = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
// How late a timer may fire: the system's clock steps by a millisecond at best (timeBeginPeriod(1)).
constexpr std::chrono::milliseconds kTimerStep{1};

PixelPalette WindowPalette() {
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t colour = 0; colour < colours.size(); ++colour) {
    const Rgb& rgb = kPalette[colour];
    colours[colour] = (std::uint32_t{rgb.red} << 16) | (std::uint32_t{rgb.green} << 8) | rgb.blue;
  }
  return colours;
}

// The room on the screen a window opens on (panels left out), or the whole screen that `window` is on.
RECT WorkArea(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  const HMONITOR monitor = window != nullptr ? MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)
                                             : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  if (GetMonitorInfoW(monitor, &info) == 0) return RECT{0, 0, kScreenWidth, kScreenHeight};
  return window != nullptr ? info.rcMonitor : info.rcWork;
}

}  // namespace

Win32Window::Win32Window(const WindowOptions& options)
    : settingsFile_(options.remember ? Win32SettingsPath() : ""), palette_(WindowPalette()) {
  settings_ = settingsFile_.Load();
  placement_.length = sizeof placement_;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &Win32Window::Procedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
  windowClass.hIconSm = windowClass.hIcon;
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);

  // The room for the picture: the screen's, less the panels and the window's own frame.
  const RECT area = WorkArea(nullptr);
  RECT border{0, 0, 0, 0};
  AdjustWindowRectEx(&border, kWindowedStyle, FALSE, 0);
  const int borderWidth = border.right - border.left, borderHeight = border.bottom - border.top;
  const int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
  const int roomWidth = std::max(1, areaWidth - borderWidth), roomHeight = std::max(1, areaHeight - borderHeight);
  const ScaleFactors opening = OpeningWindowSize(WithOptions(settings_, options), roomWidth, roomHeight);
  const int width = opening.x, height = opening.y;
  const int frameWidth = width + borderWidth, frameHeight = height + borderHeight;
  const int x = area.left + std::max(0, (areaWidth - frameWidth) / 2);
  const int y = area.top + std::max(0, (areaHeight - frameHeight) / 2);
  window_ = CreateWindowExW(0, kClassName, WideOf(kTitle).c_str(), kWindowedStyle, x, y, frameWidth, frameHeight,
                            nullptr, nullptr, instance, this);
  if (window_ == nullptr) throw Win32Failure{"cannot open the window"};
  memory_ = CreateCompatibleDC(nullptr);
  if (memory_ == nullptr) throw Win32Failure{"cannot draw in the window"};
  // Ticks are paced against deadlines a few milliseconds apart: the system's timer is asked for its finest
  // step, and a high-resolution timer for the last stretch where the system has one.
  timerPeriodSet_ = timeBeginPeriod(1) == TIMERR_NOERROR;
  timer_ = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
  if (timer_ == nullptr) timer_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);

  ShowWindow(window_, SW_SHOWNORMAL);
  const WindowSettings opened = AsOpened(settings_, width, height);
  settingsFile_.Assume(opened);
  settings_ = WithOptions(opened, options);
  opened_ = true;
  if (opened.fullscreen) ToggleFullscreen();
  Remember();
}

Win32Window::~Win32Window() {
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  if (memory_ != nullptr) {
    if (oldBitmap_ != nullptr) SelectObject(memory_, oldBitmap_);
    DeleteDC(memory_);
  }
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  if (timer_ != nullptr) CloseHandle(timer_);
  if (timerPeriodSet_) timeEndPeriod(1);
  UnregisterClassW(kClassName, GetModuleHandleW(nullptr));
}

LRESULT CALLBACK Win32Window::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (self->window_ == nullptr) self->window_ = window;
  return self->Handle(message, wParam, lParam);
}

LRESULT Win32Window::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE: pending_.push_back({Pending::Kind::Close}); return 0;
    case WM_SIZE: {
      const bool minimised = wParam == SIZE_MINIMIZED;
      if (minimised != minimised_) pending_.push_back({minimised ? Pending::Kind::Hidden : Pending::Kind::Shown});
      minimised_ = minimised;
      if (minimised) return 0;
      pending_.push_back({Pending::Kind::Redraw});
      if (opened_ && !fullscreen_ && wParam == SIZE_RESTORED) {
        settings_.width = LOWORD(lParam);
        settings_.height = HIWORD(lParam);
        Remember();
      }
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC target = BeginPaint(window_, &paint);
      if (bitmap_ != nullptr && !freshPixels_) {
        Blit(target, paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right - paint.rcPaint.left,
             paint.rcPaint.bottom - paint.rcPaint.top);
      } else {
        pending_.push_back({Pending::Kind::Redraw});
      }
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_SETFOCUS: pending_.push_back({Pending::Kind::Focused}); return 0;
    case WM_KILLFOCUS: pending_.push_back({Pending::Kind::Unfocused}); return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      const WindowKeyPress press = PressOfMessage(wParam, lParam, keyState_);
      pending_.push_back({Pending::Kind::Key, ActionOfKey(press), wParam == VK_SPACE, press.repeat});
      return 0;
    }
    // Alt and F10 alone would open the system menu, which stops the program until it closes.
    case WM_SYSKEYUP:
    case WM_SYSCHAR: return 0;
    case WM_CHAR:
      if (readTyped_) Typed(static_cast<wchar_t>(wParam), keyState_.repeat);
      return 0;
    case WM_MOUSEMOVE: {
      if (lParam != lastPointer_) pending_.push_back({Pending::Kind::Pointer});
      lastPointer_ = lParam;
      return 0;
    }
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        SetCursor(pointerShown_ ? LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)) : nullptr);  // IDC_ARROW
        return TRUE;
      }
      break;
    case WM_GETMINMAXINFO: {
      RECT frame{0, 0, kScreenWidth / 2, kScreenHeight / 2};
      AdjustWindowRectEx(&frame, kWindowedStyle, FALSE, 0);
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      limits->ptMinTrackSize = POINT{frame.right - frame.left, frame.bottom - frame.top};
      return 0;
    }
    default:
      if (message == kDpiChanged) {
        // Moved to a screen of another scale: the size the system suggests keeps the window as large to the eye.
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
      }
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void Win32Window::Typed(wchar_t unit, bool repeat) {
  if (unit >= 0xD800 && unit < 0xDC00) {
    highSurrogate_ = unit;
    return;
  }
  std::wstring text;
  if (unit >= 0xDC00 && unit < 0xE000) {
    if (highSurrogate_ == 0) return;
    text = {highSurrogate_, unit};
  } else {
    text = {unit};
  }
  highSurrogate_ = 0;
  // Enter, Esc, Tab, Backspace and Ctrl+letter come as their keys, not again as characters.
  if (unit < 0x20 || unit == 0x7F) return;
  for (std::string& key : TypedKeys(Utf8Of(text), keyState_.latinAtKey)) {
    pending_.push_back({Pending::Kind::Typed, {}, false, repeat, std::move(key)});
  }
}

void Win32Window::Deliver(ShellEvents& events) {
  std::vector<Pending> now;
  now.swap(pending_);
  for (Pending& event : now) {
    switch (event.kind) {
      case Pending::Kind::Close: events.CloseRequested(); break;
      case Pending::Kind::Redraw: events.RedrawNeeded(); break;
      case Pending::Kind::Shown: events.Shown(true); break;
      case Pending::Kind::Hidden: events.Shown(false); break;
      case Pending::Kind::Focused: events.Focused(true); break;
      case Pending::Kind::Unfocused: events.Focused(false); break;
      case Pending::Kind::Key: events.KeyDown(event.action, event.space, event.repeat); break;
      case Pending::Kind::Typed: events.Typed(std::move(event.key), event.repeat); break;
      case Pending::Kind::Gamepad: events.GamepadKey(std::move(event.key), false); break;
      case Pending::Kind::Pointer: events.PointerMoved(); break;
    }
  }
}

void Win32Window::PollEvents(ShellEvents& events) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
    if (message.message == WM_QUIT) pending_.push_back({Pending::Kind::Close});
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  ReadGamepads();
  Deliver(events);
}

bool Win32Window::ReadGamepads() {
  bool any = false;
  for (std::string& key : gamepads_.Read()) {
    pending_.push_back({Pending::Kind::Gamepad, {}, false, false, std::move(key)});
    any = true;
  }
  return any;
}

bool Win32Window::WaitForEvents(int timeoutMs, ShellEvents& events) {
  // A gamepad sends no messages: while one is plugged in, it is read at least this often.
  const bool pads = gamepads_.AnyConnected();
  if (pads) timeoutMs = std::min<int>(timeoutMs, static_cast<int>(Win32Gamepads::kReadInterval.count()));
  if (pending_.empty() && !(pads && ReadGamepads())) {
    // The wait's end comes from the waitable timer, finer than a message wait's own timeout (which the system
    // rounds to its timer's step): a message still wakes it at once.
    // A timer may fire up to a step of the system's clock late (a millisecond under wine): it is set that much
    // short, and the shell, finding time left, waits again or sleeps the rest.
    const auto length = std::chrono::milliseconds(timeoutMs) - kTimerStep;
    if (length.count() > 0 && timer_ != nullptr && StartTimer(length)) {
      const DWORD woke = MsgWaitForMultipleObjectsEx(1, &timer_, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      CancelWaitableTimer(timer_);
      if (woke == WAIT_OBJECT_0) return false;
    } else if (MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::max(timeoutMs, 0)), QS_ALLINPUT,
                                           MWMO_INPUTAVAILABLE) == WAIT_TIMEOUT) {
      return false;
    }
  }
  PollEvents(events);
  return true;
}

bool Win32Window::StartTimer(std::chrono::nanoseconds length) {
  LARGE_INTEGER due;
  due.QuadPart = -std::max<LONGLONG>(1, length.count() / 100);  // relative, in 100 ns steps
  return SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE) != 0;
}

void Win32Window::SleepUntil(Clock::time_point deadline) {
  // A timer may wake early, or a step of the system's clock late: it is set a step short, the rest waited for
  // again, and the last step yielded away until the deadline.
  for (;;) {
    const auto remaining = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
    if (remaining.count() <= 0) return;
    if (remaining > kTimerStep && timer_ != nullptr && StartTimer(remaining - kTimerStep)) {
      WaitForSingleObject(timer_, INFINITE);
    } else {
      Sleep(0);
    }
  }
}

bool Win32Window::SizePixels() {
  RECT client{};
  GetClientRect(window_, &client);
  const int width = client.right - client.left, height = client.bottom - client.top;
  if (width <= 0 || height <= 0) return false;
  if (bitmap_ != nullptr && width == width_ && height == height_) return true;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(memory_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) throw Win32Failure{"cannot draw in the window"};
  const HGDIOBJ previous = SelectObject(memory_, bitmap);
  if (oldBitmap_ == nullptr) oldBitmap_ = previous;
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  bitmap_ = bitmap;
  pixels_ = static_cast<std::uint32_t*>(bits);
  width_ = width;
  height_ = height;
  freshPixels_ = true;
  return true;
}

void Win32Window::Blit(HDC target, int x, int y, int width, int height) {
  if (width > 0 && height > 0) BitBlt(target, x, y, width, height, memory_, x, y, SRCCOPY);
}

PixelRect Win32Window::Fit(int width, int height, int sourceHeight) const {
  return FitByChoices(settings_, width, height, sourceHeight);
}

bool Win32Window::Show(const ScreenState& screen, bool repaint, std::optional<TextCursor> cursor) {
  // A cursor that blinks or moves changes only the rows it covers.
  picture_.Update(screen, cursor);
  if (!SizePixels()) {
    picture_.ClearChanged();
    return false;  // minimised: nothing to show
  }
  const PixelRect where = Fit(width_, height_, picture_.Height());
  const bool fresh = repaint || freshPixels_ || where != lastWhere_;
  if (!fresh && !picture_.AnyChanged()) return false;
  if (fresh) {
    // The black borders with the rest.
    std::memset(pixels_, 0, static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    lastWhere_ = where;
    freshPixels_ = false;
  }
  scaler_.Draw(picture_, palette_, {pixels_, width_}, where, fresh, bands_);
  picture_.ClearChanged();
  GdiFlush();
  const HDC target = GetDC(window_);
  if (fresh) {
    Blit(target, 0, 0, width_, height_);
  } else {
    for (const RowBand& band : bands_) Blit(target, where.x, band.first, where.width, band.count);
  }
  ReleaseDC(window_, target);
  return fresh || !bands_.empty();
}

void Win32Window::ToggleFullscreen() {
  // Borderless over the whole screen the window is on, and back to the place and size it had.
  if (!fullscreen_) {
    GetWindowPlacement(window_, &placement_);
    const RECT screen = WorkArea(window_);
    fullscreen_ = true;
    SetWindowLongPtrW(window_, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    SetWindowPos(window_, HWND_TOP, screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top,
                 SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
  } else {
    fullscreen_ = false;
    SetWindowLongPtrW(window_, GWL_STYLE, kWindowedStyle | WS_VISIBLE);
    SetWindowPlacement(window_, &placement_);
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  }
  Remember();
}

void Win32Window::ToggleWholeScale() {
  settings_.wholeScale = !settings_.wholeScale;
  Remember();
}

void Win32Window::SetTitle(const std::string& note) {
  const std::string title = note.empty() ? kTitle : std::string(kTitle) + " - " + note;
  SetWindowTextW(window_, WideOf(title).c_str());
}

void Win32Window::ShowPointer(bool shown) {
  pointerShown_ = shown;
  POINT pointer{};
  RECT client{};
  if (GetCursorPos(&pointer) != 0 && ScreenToClient(window_, &pointer) != 0 && GetClientRect(window_, &client) != 0 &&
      PtInRect(&client, pointer) != 0) {
    SetCursor(shown ? LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)) : nullptr);
  }
}

int Win32Window::RefreshRate() const {
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) != 0 && mode.dmDisplayFrequency > 1) {
    return static_cast<int>(mode.dmDisplayFrequency);
  }
  return kDefaultRefreshRate;
}

void Win32Window::Remember() {
  if (!opened_) return;
  settings_.fullscreen = fullscreen_;
  settingsFile_.Save(settings_);
}

}  // namespace vk
