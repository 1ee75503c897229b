// Measures the real window back end on a display: tick pacing, the cost of sending frames, the time from a key
// to the frame that shows it, and peak memory over a long run of the real program. Prints "name value" lines.
//
//   vk_window_driver pacing|present|latency|memory
//   vk_window_driver wake-floor MS | socket-floor MS | sdl-floor
//                                                 (the floors the program's processor use is held against:
//                                                  wakes alone, to even deadlines MS apart; the same waiting on
//                                                  an X connection; a bare SDL window sending a small rectangle
//                                                  at 60 Hz; all run until killed)
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/MainMenu.h"
#include "harness/bench/BenchFigures.h"
#include "harness/bench/PacingMeasure.h"
#include "hosts/shell/TickPacer.h"
#include "hosts/window/SdlVideo.h"
#include "hosts/window/WindowBackend.h"
#include "hosts/window/WindowDisplay.h"
#include "platform/ProgramRun.h"

namespace {

using vk::bench::Clock;
using Milliseconds = std::chrono::duration<double, std::milli>;
using vk::bench::CpuSeconds;
using vk::bench::Ms;
using vk::bench::Percentile;
using vk::bench::Print;

long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field) + 1));
  }
  return -1;
}

void Pacing() {
  vk::WindowBackend backend;
  vk::bench::MeasurePacing(backend, backend.Display().RefreshRate());
}

// --- Present: frames sent through the display at several window sizes.

void WaitForSize(SDL_Window* window, int width, int height) {
  SDL_SetWindowSize(window, width, height);
  const Clock::time_point until = Clock::now() + std::chrono::seconds(2);
  while (Clock::now() < until) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_QUIT) std::exit(0);  // SIGTERM, as SDL turns it
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface != nullptr && surface->w == width && surface->h == height) return;
    SDL_Delay(5);
  }
  std::fprintf(stderr, "vk_window_driver: the window did not become %dx%d\n", width, height);
}

vk::ScreenState GameLikeScreen(vk::ScreenMode mode) {
  vk::ScreenState screen;
  screen.mode = mode;
  for (int y = 0; y < vk::kScreenHeight; ++y) {
    for (int x = 0; x < vk::kScreenWidth; ++x) {
      const bool arena = x >= 50 && x <= 550 && y >= 25 && y <= 400;
      screen.pixels[std::size_t(y) * vk::kScreenWidth + x] =
          arena ? ((x - 150) * (x - 150) + (y - 150) * (y - 150) < 625 ? 9 : 0) : 1;
    }
  }
  for (std::size_t i = 0; i < screen.text.size(); ++i) {
    screen.text[i] = vk::TextCell{static_cast<std::uint8_t>('A' + i % 26), 7, static_cast<std::uint8_t>(i / 80 % 2)};
  }
  return screen;
}

// The window's X connection, to wait on: the program sends a frame and goes on, and the server copies it after.
Display* XDisplayOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    throw std::runtime_error("frames are measured on X11 only");
  }
  return info.info.x11.display;
}

void Present() {
  vk::WindowDisplay display;
  SDL_Window* window = display.Window();
  // A frame's cost runs until the server has drawn it.
  Display* xDisplay = XDisplayOf(window);
  const auto show = [&](const vk::ScreenState& screen, bool repaint) {
    display.Show(screen, repaint);
    XSync(xDisplay, False);
  };
  Print("present.window_surface", display.Way() == vk::WindowDisplay::Output::WindowSurface ? 1 : 0);
  int defaultWidth = 0, defaultHeight = 0;
  SDL_GetWindowSize(window, &defaultWidth, &defaultHeight);
  Print("present.default_width", defaultWidth);
  struct Size {
    const char* name;
    int width, height;
  };
  const Size sizes[] = {
      {"1x", 640, 480}, {"default", defaultWidth, defaultHeight}, {"1000x750", 1000, 750}, {"1920x1080", 1920, 1080}};
  vk::ScreenState graphics = GameLikeScreen(vk::ScreenMode::Graphics);
  const vk::ScreenState text = GameLikeScreen(vk::ScreenMode::Text);
  constexpr int kFrames = 500;
  for (const Size& size : sizes) {
    WaitForSize(window, size.width, size.height);
    const std::string prefix = std::string("present.") + size.name + ".";
    for (const auto& [what, screen] : {std::pair<const char*, const vk::ScreenState*>{"graphics", &graphics},
                                       std::pair<const char*, const vk::ScreenState*>{"text", &text}}) {
      for (int i = 0; i < 10; ++i) show(*screen, true);
      std::vector<double> times;
      for (int i = 0; i < kFrames; ++i) {
        const Clock::time_point start = Clock::now();
        show(*screen, true);
        times.push_back(Ms(Clock::now() - start));
      }
      // The median: the display server and other programs share the processor.
      Print(prefix + what + "_whole_ms", Percentile(times, 0.5));
    }
    // A tick at speed 10: the head and tail move, the status line is printed again alike.
    show(graphics, true);
    int x = 100;
    std::vector<double> times;
    for (int i = 0; i < kFrames; ++i) {
      graphics.pixels[240 * vk::kScreenWidth + x] = 6;
      graphics.pixels[240 * vk::kScreenWidth + x - 20] = 0;
      ++x;
      ++graphics.version;
      const Clock::time_point start = Clock::now();
      show(graphics, false);
      times.push_back(Ms(Clock::now() - start));
    }
    Print(prefix + "tick_ms", Percentile(times, 0.5));
  }
}

// --- The real program with keys typed from another thread.

// Types keys into the window through the X server (XTest), as a keyboard would, on a connection of its own.
class KeyPusher {
 public:
  explicit KeyPusher(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
      throw std::runtime_error("keys are typed through X11 only");
    }
    xtest_ = SDL_LoadObject("libXtst.so.6");
    fakeKey_ = xtest_ == nullptr ? nullptr : reinterpret_cast<FakeKey>(SDL_LoadFunction(xtest_, "XTestFakeKeyEvent"));
    display_ = XOpenDisplay(nullptr);
    if (fakeKey_ == nullptr || display_ == nullptr) throw std::runtime_error("cannot type keys with XTest");
    XSetInputFocus(display_, info.info.x11.window, RevertToParent, CurrentTime);
    XSync(display_, False);
  }
  ~KeyPusher() {
    XCloseDisplay(display_);
    SDL_UnloadObject(xtest_);
  }
  KeyPusher(const KeyPusher&) = delete;
  KeyPusher& operator=(const KeyPusher&) = delete;

  // Presses and releases the key of `keysym` (XK_Down, XK_p, ...).
  void Key(KeySym keysym) const {
    const unsigned keycode = XKeysymToKeycode(display_, keysym);
    fakeKey_(display_, keycode, True, 0);
    fakeKey_(display_, keycode, False, 0);
    XFlush(display_);
  }
  static void Quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
  }

 private:
  using FakeKey = int (*)(Display*, unsigned, int, unsigned long);
  void* xtest_ = nullptr;
  FakeKey fakeKey_ = nullptr;
  Display* display_ = nullptr;
};

// Waits on the main thread's frames for one that satisfies a test, and says how long after a moment it came.
class FrameWatch {
 public:
  void Sent(const vk::ScreenState& screen) {
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(mutex_);
    if (test_ && test_(screen)) {
      test_ = nullptr;
      seen_ = now;
      found_.notify_all();
    }
  }
  // Sets the test, runs `act` (which pushes the key) and returns the time from `act` to the first frame passing
  // the test; negative after a second without one.
  double Measure(std::function<bool(const vk::ScreenState&)> test, const std::function<void()>& act) {
    std::unique_lock lock(mutex_);
    test_ = std::move(test);
    const Clock::time_point pushed = Clock::now();
    act();
    if (!found_.wait_for(lock, std::chrono::seconds(1), [&] { return !test_; })) {
      test_ = nullptr;
      return -1;
    }
    return Ms(seen_ - pushed);
  }
  bool WaitFor(std::function<bool(const vk::ScreenState&)> test) {
    return Measure(std::move(test), [] {}) >= 0;
  }

 private:
  std::mutex mutex_;
  std::condition_variable found_;
  std::function<bool(const vk::ScreenState&)> test_;
  Clock::time_point seen_{};
};

// Runs the real program in the window, with `drive` on a second thread; the program ends when `drive` asks
// it to quit.
void PlayDriven(const std::function<void(vk::Machine&, vk::WindowBackend&, FrameWatch&)>& setUp,
                const std::function<void(const KeyPusher&, FrameWatch&)>& drive) {
  vk::WindowBackend backend;
  vk::Machine machine(backend);
  FrameWatch watch;
  backend.SetFrameObserver([&](const vk::ScreenState& screen) { watch.Sent(screen); });
  setUp(machine, backend, watch);
  const KeyPusher pusher(backend.Display().Window());
  std::thread driver([&] { drive(pusher, watch); });
  vk::RunProgram(machine, vk::MainMenu);
  driver.join();
}

bool Highlighted(const vk::ScreenState& screen, int row) {
  return screen.mode == vk::ScreenMode::Text && screen.Cell(row, 25).background == 1;
}
// The pause message stands in the blue band above the arena: its cells are black where the band is blue.
bool PauseShown(const vk::ScreenState& screen) {
  return screen.mode == vk::ScreenMode::Graphics && screen.Pixel(48, 0) != 1;
}
bool Playing(const vk::ScreenState& screen) {
  return screen.mode == vk::ScreenMode::Graphics && screen.Pixel(1, 1) == 1 && screen.Pixel(48, 0) == 1;
}

void Report(const std::string& prefix, const std::vector<double>& latencies, int failures) {
  Print(prefix + "samples", static_cast<double>(latencies.size()));
  Print(prefix + "median_ms", Percentile(latencies, 0.5));
  Print(prefix + "p95_ms", Percentile(latencies, 0.95));
  Print(prefix + "max_ms", Percentile(latencies, 1.0));
  Print(prefix + "missed", failures);
}

void Latency() {
  double refresh = 0, tick = Ms(vk::TickPacer::TickLength(5000));
  PlayDriven([&](vk::Machine&, vk::WindowBackend& backend,
                 FrameWatch&) { refresh = 1000.0 / backend.Display().RefreshRate(); },
             [&](const KeyPusher& keys, FrameWatch& watch) {
               std::mt19937 random(3);
               std::uniform_real_distribution<double> pause(0, 30);
               const auto sleep = [](double ms) { std::this_thread::sleep_for(Milliseconds(ms)); };
               watch.WaitFor([](const vk::ScreenState& s) { return Highlighted(s, 4); });
               std::vector<double> menu;
               int menuMissed = 0;
               for (int i = 0; i < 60; ++i) {
                 sleep(5 + pause(random));
                 const bool down = i % 2 == 0;
                 const double ms =
                     watch.Measure([down](const vk::ScreenState& s) { return Highlighted(s, down ? 5 : 4); },
                                   [&] { keys.Key(down ? XK_Down : XK_Up); });
                 ms >= 0 ? menu.push_back(ms) : void(++menuMissed);
               }
               Report("latency.menu.", menu, menuMissed);
               // Into a game at the default speed (10): Enter on "Pelaa", a key past the level start.
               sleep(50);
               keys.Key(XK_Return);
               watch.WaitFor([](const vk::ScreenState& s) { return s.mode == vk::ScreenMode::Graphics; });
               sleep(50);
               keys.Key(XK_Return);
               watch.WaitFor(Playing);
               std::vector<double> play, resume;
               int playMissed = 0;
               // The worm runs straight for 230 ticks; each sample spends two or three of them.
               for (int i = 0; i < 40; ++i) {
                 sleep(pause(random));
                 const double ms = watch.Measure(PauseShown, [&] { keys.Key(XK_p); });
                 ms >= 0 ? play.push_back(ms) : void(++playMissed);
                 sleep(20 + pause(random));
                 const double back = watch.Measure(Playing, [&] { keys.Key(XK_p); });
                 if (back >= 0) resume.push_back(back);
               }
               Report("latency.play.", play, playMissed);
               Report("latency.pause.", resume, 40 - static_cast<int>(resume.size()));
               keys.Quit();
             });
  Print("latency.refresh_ms", refresh);
  Print("latency.tick_ms", tick);
}

// --- Memory: the real program kept playing at speed 1 for 10,000 ticks.

void Memory() {
  std::atomic<std::uint64_t> ticks{0};
  std::atomic<long> peak{0};
  PlayDriven(
      [&](vk::Machine& machine, vk::WindowBackend& backend, FrameWatch&) {
        // Read on the program's own thread, each time a frame goes out.
        backend.SetFrameObserver([&ticks, &machine](const vk::ScreenState&) { ticks = machine.TickCount(); });
      },
      [&](const KeyPusher& keys, FrameWatch&) {
        const auto sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
        sleep(300);
        // The speed screen: item 5, Enter, Enter, "1", Enter; then Esc back to the menu.
        for (int i = 0; i < 4; ++i) {
          keys.Key(XK_Down);
          sleep(30);
        }
        for (const KeySym key : {XK_Return, XK_Return}) {
          keys.Key(key);
          sleep(50);
        }
        keys.Key(XK_1);
        sleep(30);
        keys.Key(XK_Return);
        sleep(50);
        keys.Key(XK_Escape);
        sleep(100);
        // Enter plays from the menu and passes every level start and game over; in play it does nothing.
        const Clock::time_point until = Clock::now() + std::chrono::minutes(5);
        while (ticks.load() < 10'000 && Clock::now() < until) {
          keys.Key(XK_Return);
          sleep(40);
        }
        peak = StatusKilobytes("VmHWM:");
        keys.Quit();
      });
  Print("memory.ticks", static_cast<double>(ticks.load()));
  Print("memory.vmhwm_mb", static_cast<double>(peak.load()) / 1024);
}

void SleepTo(Clock::time_point moment) {
  const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(moment.time_since_epoch()).count();
  const timespec until{static_cast<time_t>(since / 1'000'000'000), static_cast<long>(since % 1'000'000'000)};
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
}

// A process that does nothing but wake at each tick's deadline: the least any paced program can cost.
[[noreturn]] void WakeFloor(double periodMs) {
  const auto period = std::chrono::duration_cast<Clock::duration>(Milliseconds(periodMs));
  for (Clock::time_point next = Clock::now() + period;; next += period) SleepTo(next);
}

// The same, waiting on an X connection's socket to each deadline, as a window that must wake for the display
// does: one ppoll a tick, on a connection that sends nothing.
[[noreturn]] void SocketFloor(double periodMs) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) throw std::runtime_error("cannot open the display");
  pollfd socket{ConnectionNumber(display), POLLIN, 0};
  const auto period = std::chrono::duration_cast<Clock::duration>(Milliseconds(periodMs));
  for (Clock::time_point next = Clock::now() + period;; next += period) {
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(next - Clock::now()).count();
      if (left <= 0) break;
      const timespec timeout{static_cast<time_t>(left / 1'000'000'000), static_cast<long>(left % 1'000'000'000)};
      if (ppoll(&socket, 1, &timeout, nullptr) > 0) XSync(display, True);  // nothing is asked of it; read all
    }
  }
}

// A bare SDL window on its own pixels that sends a small changed rectangle at 60 Hz, pumping its events; ends at
// SIGTERM.
[[noreturn]] void SdlFloor() {
  // Its pixels go straight to the display, as the program's do.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window = SDL_CreateWindow("vk-sdl-floor", 0, 0, 640, 480, 0);
  if (window == nullptr) throw std::runtime_error(SDL_GetError());
  const auto period = std::chrono::duration_cast<Clock::duration>(Milliseconds(1000.0 / 60));
  Uint32 colour = 0;
  for (Clock::time_point next = Clock::now() + period;; next += period) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_QUIT) std::exit(0);  // SIGTERM, as SDL turns it
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    const SDL_Rect rect{8, 8, 16, 2};
    SDL_FillRect(surface, &rect, colour ^= 0xFFFFFF);
    SDL_UpdateWindowSurfaceRects(window, &rect, 1);
    SleepTo(next);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  // As the program does: deadlines a few milliseconds apart want sleeps that end on time.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  if (mode == "wake-floor" && argc > 2) WakeFloor(std::stod(argv[2]));
  if (mode == "socket-floor" && argc > 2) SocketFloor(std::stod(argv[2]));
  try {
    const vk::SdlVideo video;
    if (mode == "pacing") {
      Pacing();
    } else if (mode == "present") {
      Present();
    } else if (mode == "latency") {
      Latency();
    } else if (mode == "memory") {
      Memory();
    } else if (mode == "sdl-floor") {
      SdlFloor();
    } else {
      std::fprintf(
          stderr,
          "usage: vk_window_driver pacing|present|latency|memory|sdl-floor | wake-floor MS | socket-floor MS\n");
      return 2;
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "vk_window_driver: %s\n", failure.what());
    return 1;
  }
  return 0;
}
