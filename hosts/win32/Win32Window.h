// The game's window on Windows, as the shell sees it: the picture drawn by the processor into the window's
// pixels, the system's messages as the shell's events, its waits and its sleeps.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hosts/picture/IndexedPicture.h"
#include "hosts/picture/PictureFit.h"
#include "hosts/picture/PictureScaler.h"
#include "hosts/picture/PixelConversion.h"
#include "hosts/shell/ShellWindow.h"
#include "hosts/shell/WindowOptions.h"
#include "hosts/win32/Win32Gamepads.h"
#include "hosts/win32/Win32Keys.h"
#include "hosts/win32/Win32Settings.h"

namespace vk {

// The window could not be made; what() says which step failed.
struct Win32Failure {
  std::string what;
};

class Win32Window final : public ShellWindow {
 public:
  explicit Win32Window(const WindowOptions& options = {});
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  bool Show(const ScreenState& screen, bool repaint, std::optional<TextCursor> cursor) override;
  void ToggleFullscreen() override;
  bool Fullscreen() const override { return fullscreen_; }
  void ToggleWholeScale() override;
  void SetTitle(const std::string& note) override;
  void ShowPointer(bool shown) override;
  int RefreshRate() const override;
  void ReadTypedText(bool read) override { readTyped_ = read; }
  void PollEvents(ShellEvents& events) override;
  bool WaitForEvents(int timeoutMs, ShellEvents& events) override;
  void SleepUntil(Clock::time_point deadline) override;

  HWND Handle() const { return window_; }

 private:
  // What the window procedure saw, told to the shell only once the system has returned from it: the shell may
  // end the session by throwing, which must never cross the system's own frames.
  struct Pending {
    enum class Kind { Close, Redraw, Shown, Hidden, Focused, Unfocused, Key, Typed, Gamepad, Pointer };
    Pending(Kind what, KeyDownAction pressed = {}, bool isSpace = false, bool repeats = false, std::string value = {})
        : kind(what), action(std::move(pressed)), space(isSpace), repeat(repeats), key(std::move(value)) {}
    Kind kind;
    KeyDownAction action;
    bool space;
    bool repeat;
    std::string key;
  };

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Deliver(ShellEvents& events);
  // The gamepads' keys since the last read, among the pending events; true when there were any.
  bool ReadGamepads();
  void Typed(wchar_t unit, bool repeat);
  // The window's pixels at the client area's size; false when it has none (minimised).
  bool SizePixels();
  // Sets the waitable timer to fire `length` from now.
  bool StartTimer(std::chrono::nanoseconds length);
  void Blit(HDC target, int x, int y, int width, int height);
  PixelRect Fit(int width, int height, int sourceHeight) const;
  void Remember();

  HWND window_ = nullptr;
  HDC memory_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  std::uint32_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool freshPixels_ = true;
  HANDLE timer_ = nullptr;
  bool timerPeriodSet_ = false;
  std::vector<Pending> pending_;
  bool readTyped_ = true;
  bool pointerShown_ = true;
  bool fullscreen_ = false;
  bool minimised_ = false;
  bool opened_ = false;          // the window is up: its changes are remembered from now on
  LPARAM lastPointer_ = -1;      // where the pointer was last seen over the window
  WINDOWPLACEMENT placement_{};  // the window's place before it went full screen
  wchar_t highSurrogate_ = 0;
  Win32KeyState keyState_;
  Win32Gamepads gamepads_;
  Win32SettingsFile settingsFile_;
  WindowSettings settings_;

  IndexedPicture picture_;
  PictureScaler scaler_;
  PixelPalette palette_;
  PixelRect lastWhere_;
  std::vector<RowBand> bands_;
};

}  // namespace vk
