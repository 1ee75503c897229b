// The screen as palette numbers: graphics rows copied where they differ, text rows drawn glyph by glyph.
#include "hosts/picture/IndexedPicture.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/Font.h"
#include "platform/GlyphRow.h"

namespace vk {
namespace {

// The columns from the first that differs to the last, eight bytes at a time (the page's C library compares
// memory a byte at a time). False when none differs.
bool ColumnsDiffer(const std::uint8_t* row, const std::uint8_t* source, int& left, int& right) {
  static_assert(IndexedPicture::kWidth % 8 == 0);
  const auto differing = [&](int x) {
    std::uint64_t shown, drawn;
    std::memcpy(&shown, row + x, sizeof shown);
    std::memcpy(&drawn, source + x, sizeof drawn);
    return shown ^ drawn;
  };
  // The byte of a word that differs first or last; in a little-endian word the lowest bits are the first byte.
  const auto firstByte = [](std::uint64_t bits) {
    return std::endian::native == std::endian::little ? std::countr_zero(bits) / 8 : 0;
  };
  const auto lastByte = [](std::uint64_t bits) {
    return std::endian::native == std::endian::little ? 7 - std::countl_zero(bits) / 8 : 7;
  };
  int x = 0;
  std::uint64_t bits = 0;
  for (; x < IndexedPicture::kWidth; x += 8) {
    if ((bits = differing(x)) != 0) break;
  }
  if (x == IndexedPicture::kWidth) return false;
  left = x + firstByte(bits);
  int last = IndexedPicture::kWidth - 8;
  while ((bits = differing(last)) == 0) last -= 8;
  right = last + lastByte(bits) + 1;
  return true;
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
    MarkRows((cursor_->row - 1) * kCellHeight + CursorTop(*cursor_), kCellHeight - CursorTop(*cursor_),
             (cursor_->column - 1) * kCellWidth, cursor_->column * kCellWidth);
  }
  cursor_ = cursor;
  if (!cursor) return;
  const int top = CursorTop(*cursor);
  const auto ink = static_cast<std::uint8_t>(cursor->colour & 15);
  for (int y = (cursor->row - 1) * kCellHeight + top; y < cursor->row * kCellHeight; ++y) {
    std::fill_n(&pixels_[static_cast<std::size_t>(y) * kWidth + (cursor->column - 1) * kCellWidth], kCellWidth, ink);
  }
  MarkRows((cursor->row - 1) * kCellHeight + top, kCellHeight - top, (cursor->column - 1) * kCellWidth,
           cursor->column * kCellWidth);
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
  std::fill(changedLeft_.begin(), changedLeft_.end(), kWidth);
  std::fill(changedRight_.begin(), changedRight_.end(), 0);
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
    int left = 0, right = 0;
    if (ColumnsDiffer(row, source, left, right)) {
      std::memcpy(row + left, source + left, static_cast<std::size_t>(right - left));
      MarkRows(y, 1, left, right);
    }
  }
}

void IndexedPicture::UpdateText(const ScreenState& screen) {
  for (int row = 0; row < kTextRows; ++row) {
    const auto shown = cells_.begin() + row * kTextColumns;
    const auto first = screen.text.begin() + row * kTextColumns, end = first + kTextColumns;
    const auto differs = std::mismatch(first, end, shown).first;
    if (differs == end) continue;
    // Only the cells from the first that differs to the last are drawn again.
    auto last = end;
    while (*(last - 1) == *(shown + (last - 1 - first))) --last;
    const auto left = static_cast<int>(differs - first), right = static_cast<int>(last - first);
    std::copy(differs, last, shown + left);
    for (int column = left + 1; column <= right; ++column) DrawCell(row + 1, column, 0);
    MarkRows(row * kCellHeight, kCellHeight, left * kCellWidth, right * kCellWidth);
  }
}

void IndexedPicture::DrawTextRow(int row) {
  for (int column = 1; column <= kTextColumns; ++column) DrawCell(row + 1, column, 0);
}

void IndexedPicture::MarkRows(int first, int count, int left, int right) {
  for (int y = first; y < first + count; ++y) {
    const auto row = static_cast<std::size_t>(y);
    changed_[row] = 1;
    changedLeft_[row] = static_cast<std::uint16_t>(std::min<int>(changedLeft_[row], left));
    changedRight_[row] = static_cast<std::uint16_t>(std::max<int>(changedRight_[row], right));
  }
  anyChanged_ = true;
}

}  // namespace vk
