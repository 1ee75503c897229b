// Tick pacing in the Win32 window, measured as the SDL window's is (tools/bench runs that one): under wine here.
//
//   vk_win32_pacing.exe
#include <cstdio>

#include "harness/bench/PacingMeasure.h"
#include "hosts/shell/PlayBackend.h"
#include "hosts/win32/Win32Window.h"

int wmain() {
  try {
    vk::Win32Window window;
    vk::PlayBackend backend(window, {});
    vk::bench::MeasurePacing(backend, window.RefreshRate());
  } catch (const vk::Win32Failure& failure) {
    std::fprintf(stderr, "vk_win32_pacing: %s\n", failure.what.c_str());
    return 1;
  }
  return 0;
}
