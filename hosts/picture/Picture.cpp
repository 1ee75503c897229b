// What a player sees: the screen as true-colour pixels, drawn with the font and palette.
#include "hosts/picture/Picture.h"

#include "platform/Font.h"
#include "platform/Palette.h"

namespace vk {
namespace {

// Turns a ScreenState directly into 32-bit colours and keeps nothing between calls. RenderPicture
// sizes the output by the screen's mode, then either looks up each pixel in the palette or draws
// each text cell from its glyph. Both paths mask the colour number before the lookup and pack the
// result here with full alpha: red 0x12, green 0x34, blue 0x56 becomes 0xFF123456.
constexpr std::uint32_t Argb(const Rgb& c) {
  return 0xFF000000u | (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

}  // namespace

int PictureWidth(const ScreenState&) {
  return kScreenWidth;
}

int PictureHeight(const ScreenState& screen) {
  return screen.mode == ScreenMode::Text ? kTextRows * kCellHeight : kScreenHeight;
}

void RenderPicture(const ScreenState& screen, std::vector<std::uint32_t>& out) {
  out.resize(static_cast<std::size_t>(PictureWidth(screen)) * PictureHeight(screen));
  if (screen.mode == ScreenMode::Graphics) {
    for (std::size_t i = 0; i < screen.pixels.size(); ++i) out[i] = Argb(kPalette[screen.pixels[i] & 15]);
    return;
  }
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const TextCell& cell = screen.text[row * kTextColumns + column];
      const std::uint32_t ink = Argb(kPalette[cell.foreground & 15]);
      const std::uint32_t paper = Argb(kPalette[cell.background & 7]);  // the background shows its low three bits
      const Glyph& glyph = kFont[cell.character];
      for (int y = 0; y < kCellHeight; ++y) {
        std::uint32_t* line = &out[(row * kCellHeight + y) * kScreenWidth + column * kCellWidth];
        for (int x = 0; x < kCellWidth; ++x) line[x] = (glyph[y] & (0x80 >> x)) ? ink : paper;
      }
    }
  }
}

}  // namespace vk
