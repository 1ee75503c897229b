// Running the icon script headless and handing its square to the window as the icon.
#include "hosts/window/WindowIcon.h"

#include <cstdio>
#include <string_view>

#include "hosts/script/ScriptBackend.h"
#include "hosts/script/ScriptRun.h"
#include "hosts/window/IconScript.h"
#include "hosts/window/SdlHandles.h"
#include "platform/Palette.h"

namespace vk {

namespace {

// Runs the icon script against the program without a window and turns one square of its last
// screen into the window's icon. The square's place is parsed out of the script's own text, the
// run fills a screen state, and the pixels cut from it stay palette numbers until they are mapped
// to colours on an SDL surface. A side of 0 means "no icon" at each stage, and the window is then
// left as it was.
struct Square {
  int side = 0, x = 0, y = 0;
};

// The script names its square in a comment that tools/make-icon reads too.
Square IconSquare(std::string_view script) {
  constexpr std::string_view kMark = "# icon square: ";
  Square square;
  const std::size_t at = script.find(kMark);
  if (at == std::string_view::npos) return {};
  // Without a newline after the mark, find gives npos and the length stays huge, so substr stops
  // at the script's end.
  const std::string line(script.substr(at + kMark.size(), script.find('\n', at) - at - kMark.size()));
  int height = 0;
  // "32x32+10+20" gives side 32 at x 10, y 20; "32x16+10+20" is refused as not square. A square
  // may touch the screen's far edges but not cross them, which keeps the later pixel reads inside
  // the screen.
  if (std::sscanf(line.c_str(), "%dx%d+%d+%d", &square.side, &height, &square.x, &square.y) != 4 ||
      square.side != height || square.side <= 0 || square.x < 0 || square.y < 0 ||
      square.x + square.side > kScreenWidth || square.y + square.side > kScreenHeight) {
    return {};
  }
  return square;
}

}  // namespace

IconPicture MakeIconPicture(const Program& program) {
  const Square square = IconSquare(kIconScript);
  if (square.side == 0) return {};
  try {
    const Script script = ParseScript(kIconScript, "icon.vks");
    ScriptBackend backend(script, false);  // its shot is not written: the picture is taken here
    ScreenState screen;
    if (RunScriptOn(backend, program, &screen) != 0 || screen.mode != ScreenMode::Graphics) return {};
    IconPicture icon{square.side, {}};
    icon.pixels.reserve(static_cast<std::size_t>(square.side * square.side));
    for (int y = square.y; y < square.y + square.side; ++y) {
      for (int x = square.x; x < square.x + square.side; ++x) icon.pixels.push_back(screen.Pixel(x, y));
    }
    return icon;
  } catch (const ScriptError&) {
    return {};
  }
}

void SetWindowIcon(SDL_Window* window, const Program& program) {
  const IconPicture icon = MakeIconPicture(program);
  if (icon.side == 0) return;
  const SdlSurface surface(SDL_CreateRGBSurfaceWithFormat(0, icon.side, icon.side, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return;
  for (int y = 0; y < icon.side; ++y) {
    // The pitch counts bytes and may include padding, so the row is found on a byte pointer before
    // the cast.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < icon.side; ++x) {
      const Rgb& rgb = kPalette[icon.pixels[static_cast<std::size_t>(y * icon.side + x)] & 15];
      row[x] = SDL_MapRGB(surface->format, rgb.red, rgb.green, rgb.blue);
    }
  }
  // SDL keeps its own copy of the icon, so the surface can be freed on return.
  SDL_SetWindowIcon(window, surface.get());
}

}  // namespace vk
