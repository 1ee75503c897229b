// The screen as palette numbers: graphics rows copied where they differ, text rows drawn glyph by glyph.
#include "hosts/picture/IndexedPicture.h"

#include <algorithm>
#include <cstring>

#include "platform/Font.h"
#include "platform/GlyphRow.h"

namespace vk {
namespace {

// Eight bytes at a time, since every frame compares every row and the page's C library compares memory a byte
// at a time.
bool RowDiffers(const std::uint8_t* row, const std::uint8_t* source) {
  static_assert(IndexedPicture::kWidth % 8 == 0);
  for (int x = 0; x < IndexedPicture::kWidth; x += 8) {
    std::uint64_t shown, drawn;
    std::memcpy(&shown, row + x, sizeof shown);
    std::memcpy(&drawn, source + x, sizeof drawn);
    if (shown != drawn) return true;
  }
  return false;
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
    if (RowDiffers(row, source)) {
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
    const auto ink = static_cast<std::uint8_t>(cell.foreground & 15);
    const auto paper = static_cast<std::uint8_t>(cell.background & 7);  // the background shows its low three bits
    const Glyph& glyph = kFont[cell.character];
    for (int y = 0; y < kCellHeight; ++y) {
      DrawGlyphRow(glyph[static_cast<std::size_t>(y)], ink, paper,
                   &pixels_[static_cast<std::size_t>(row * kCellHeight + y) * kWidth + column * kCellWidth]);
    }
  }
}

void IndexedPicture::MarkRows(int first, int count) {
  std::fill_n(changed_.begin() + first, count, 1);
  anyChanged_ = true;
}

}  // namespace vk
