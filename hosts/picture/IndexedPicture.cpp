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

namespace {

// The first glyph line of a cursor's cell that it covers.
int CursorTop(const TextCursor& cursor) {
  return cursor.insert ? kCellHeight / 2 : kCellHeight - 2;
}

bool OnTextScreen(const TextCursor& cursor) {
  return cursor.row >= 1 && cursor.row <= kTextRows && cursor.column >= 1 && cursor.column <= kTextColumns;
}

}  // namespace

void IndexedPicture::Update(const ScreenState& screen, std::optional<TextCursor> cursor) {
  UpdateScreen(screen);
  if (mode_ != ScreenMode::Text || (cursor && !OnTextScreen(*cursor))) cursor.reset();
  UpdateCursor(cursor);
}

void IndexedPicture::UpdateCursor(std::optional<TextCursor> cursor) {
  if (cursor == cursor_ && (!cursor || !RowChanged((cursor->row - 1) * kCellHeight))) return;
  // The cell the cursor leaves shows its text again; a row drawn anew has lost the cursor already.
  if (cursor_ && cursor_ != cursor) {
    DrawCell(cursor_->row, cursor_->column, CursorTop(*cursor_));
    MarkRows((cursor_->row - 1) * kCellHeight + CursorTop(*cursor_), kCellHeight - CursorTop(*cursor_));
  }
  cursor_ = cursor;
  if (!cursor) return;
  const int top = CursorTop(*cursor);
  const auto ink = static_cast<std::uint8_t>(cursor->colour & 15);
  for (int y = (cursor->row - 1) * kCellHeight + top; y < cursor->row * kCellHeight; ++y) {
    std::fill_n(&pixels_[static_cast<std::size_t>(y) * kWidth + (cursor->column - 1) * kCellWidth], kCellWidth, ink);
  }
  MarkRows((cursor->row - 1) * kCellHeight + top, kCellHeight - top);
}

void IndexedPicture::DrawCell(int row, int column, int firstLine) {
  const TextCell& cell = cells_[CellIndex(row, column)];
  const auto ink = static_cast<std::uint8_t>(cell.foreground & 15);
  const auto paper = static_cast<std::uint8_t>(cell.background & 7);  // the background shows its low three bits
  const Glyph& glyph = kFont[cell.character];
  for (int y = firstLine; y < kCellHeight; ++y) {
    DrawGlyphRow(glyph[static_cast<std::size_t>(y)], ink, paper,
                 &pixels_[static_cast<std::size_t>((row - 1) * kCellHeight + y) * kWidth + (column - 1) * kCellWidth]);
  }
}

void IndexedPicture::UpdateScreen(const ScreenState& screen) {
  struct Seen {
    IndexedPicture& picture;
    const ScreenState& screen;
    ~Seen() {
      picture.origin_ = screen.origin;
      picture.seenVersion_ = screen.version;
    }
  } seen{*this, screen};
  if (!started_ || screen.mode != mode_) {
    cursor_.reset();
    started_ = true;
    mode_ = screen.mode;
    height_ = mode_ == ScreenMode::Graphics ? kScreenHeight : kTextRows * kCellHeight;
    if (mode_ == ScreenMode::Graphics) {
      std::memcpy(pixels_.data(), screen.pixels.data(), screen.pixels.size());
    } else {
      cells_ = screen.text;
      for (int row = 0; row < kTextRows; ++row) DrawTextRow(row);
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
  // A machine's screen says which rows its drawing changed since the version shown last: only those are
  // compared. Any other screen is compared whole.
  const bool tracked = screen.origin != 0 && screen.origin == origin_ && screen.version >= seenVersion_;
  for (int y = 0; y < kScreenHeight; ++y) {
    if (tracked && screen.rowVersion[static_cast<std::size_t>(y)] <= seenVersion_) continue;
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
    DrawTextRow(row);
    MarkRows(row * kCellHeight, kCellHeight);
  }
}

void IndexedPicture::DrawTextRow(int row) {
  for (int column = 1; column <= kTextColumns; ++column) DrawCell(row + 1, column, 0);
}

void IndexedPicture::MarkRows(int first, int count) {
  std::fill_n(changed_.begin() + first, count, 1);
  anyChanged_ = true;
}

}  // namespace vk
