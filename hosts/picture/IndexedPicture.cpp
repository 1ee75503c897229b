// The screen as palette numbers: graphics rows copied where they differ, text rows drawn glyph by glyph.
#include "hosts/picture/IndexedPicture.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/Font.h"

namespace vk {

namespace {

// For each glyph row byte, eight bytes of 0xFF where the glyph has ink, leftmost pixel first in memory.
struct GlyphMasks {
  std::array<std::uint64_t, 256> mask{};
  constexpr GlyphMasks() {
    for (int bits = 0; bits < 256; ++bits) {
      std::array<std::uint8_t, 8> bytes{};
      for (int x = 0; x < 8; ++x) bytes[static_cast<std::size_t>(x)] = (bits & (0x80 >> x)) != 0 ? 0xFF : 0;
      mask[static_cast<std::size_t>(bits)] = std::bit_cast<std::uint64_t>(bytes);
    }
  }
};
constexpr GlyphMasks kGlyphMasks;

// Eight copies of one byte, in memory order whatever the machine's byte order, since every byte is the same.
constexpr std::uint64_t Repeated(std::uint8_t colour) {
  return colour * 0x0101010101010101ull;
}

}  // namespace

void IndexedPicture::Update(const ScreenState& screen) {
  if (!started_ || screen.mode != mode_) {
    started_ = true;
    mode_ = screen.mode;
    height_ = mode_ == ScreenMode::Graphics ? kScreenHeight : kTextRows * kCellHeight;
    if (mode_ == ScreenMode::Graphics) {
      std::memcpy(pixels_.data(), screen.pixels.data(), screen.pixels.size());
    } else {
      cells_ = screen.text;
      for (int row = 0; row < kTextRows; ++row) DrawTextRow(screen, row);
    }
    MarkRows(0, height_);
    return;
  }
  if (mode_ == ScreenMode::Graphics) {
    UpdateGraphics(screen);
  } else {
    UpdateText(screen);
  }
}

void IndexedPicture::ClearChanged() {
  std::fill(changed_.begin(), changed_.end(), 0);
  anyChanged_ = false;
}

void IndexedPicture::UpdateGraphics(const ScreenState& screen) {
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint8_t* source = &screen.pixels[static_cast<std::size_t>(y) * kWidth];
    std::uint8_t* row = &pixels_[static_cast<std::size_t>(y) * kWidth];
    if (std::memcmp(row, source, kWidth) != 0) {
      std::memcpy(row, source, kWidth);
      MarkRows(y, 1);
    }
  }
}

void IndexedPicture::UpdateText(const ScreenState& screen) {
  for (int row = 0; row < kTextRows; ++row) {
    const auto first = screen.text.begin() + row * kTextColumns;
    if (std::equal(first, first + kTextColumns, cells_.begin() + row * kTextColumns)) continue;
    std::copy(first, first + kTextColumns, cells_.begin() + row * kTextColumns);
    DrawTextRow(screen, row);
    MarkRows(row * kCellHeight, kCellHeight);
  }
}

void IndexedPicture::DrawTextRow(const ScreenState& screen, int row) {
  for (int column = 0; column < kTextColumns; ++column) {
    const TextCell& cell = screen.text[static_cast<std::size_t>(row * kTextColumns + column)];
    const std::uint64_t ink = Repeated(cell.foreground & 15);
    const std::uint64_t paper = Repeated(cell.background & 7);  // the background shows its low three bits
    const Glyph& glyph = kFont[cell.character];
    for (int y = 0; y < kCellHeight; ++y) {
      const std::uint64_t mask = kGlyphMasks.mask[glyph[static_cast<std::size_t>(y)]];
      const std::uint64_t eight = (ink & mask) | (paper & ~mask);
      std::memcpy(&pixels_[static_cast<std::size_t>(row * kCellHeight + y) * kWidth + column * kCellWidth], &eight,
                  sizeof eight);
    }
  }
}

void IndexedPicture::MarkRows(int first, int count) {
  std::fill_n(changed_.begin() + first, count, 1);
  anyChanged_ = true;
}

}  // namespace vk
