// What the graphics screen is known to still show as drawn: each cell's character and the latest straight lines.
#include "platform/DrawingMemory.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vk {

unsigned DrawingMemory::LinesNear(const Cells& cells) const {
  // Those reaching into the rows, or into the columns: whichever are fewer (a wall side's one column, a wall's
  // one row).
  unsigned lines = 0;
  if (cells.bottom - cells.top <= cells.right - cells.left) {
    for (int row = cells.top; row <= cells.bottom; ++row) lines |= linesInRow_[static_cast<std::size_t>(row)];
  } else {
    for (int column = cells.left; column <= cells.right; ++column) {
      lines |= linesInColumn_[static_cast<std::size_t>(column)];
    }
  }
  return lines;
}

void DrawingMemory::MoveLine(std::uint16_t bit, const PixelBox& from, const PixelBox& to) {
  // The spans of rows, then of columns, of cells that each box reaches into; an empty box reaches none.
  const auto span = [](const PixelBox& box, int first, int last, int size) {
    return box.Empty() ? std::pair{0, -1} : std::pair{first / size, last / size};
  };
  // Clears the bit where only the old span reaches, and sets it where only the new one does.
  const auto move = [bit](auto& marks, std::pair<int, int> old, std::pair<int, int> now) {
    // As when a wall's new top line takes the place of the one a row above it, in the same cells.
    if (old == now) return;
    const auto change = [&marks](int first, int last, std::uint16_t keep, std::uint16_t add) {
      // Four marks at a time along a wall's columns.
      constexpr std::uint64_t kEveryMark = 0x0001000100010001ull;
      int i = first;
      for (; i + 3 <= last; i += 4) {
        std::uint64_t four;
        std::memcpy(&four, &marks[static_cast<std::size_t>(i)], sizeof four);
        four = (four & kEveryMark * keep) | kEveryMark * add;
        std::memcpy(&marks[static_cast<std::size_t>(i)], &four, sizeof four);
      }
      for (; i <= last; ++i) {
        auto& mark = marks[static_cast<std::size_t>(i)];
        mark = static_cast<std::uint16_t>((mark & keep) | add);
      }
    };
    const auto keep = static_cast<std::uint16_t>(~bit);
    change(old.first, std::min(old.second, now.first - 1), keep, 0);
    change(std::max(old.first, now.second + 1), old.second, keep, 0);
    change(now.first, std::min(now.second, old.first - 1), 0xFFFF, bit);
    change(std::max(now.first, old.second + 1), now.second, 0xFFFF, bit);
  };
  move(linesInRow_, span(from, from.top, from.bottom, kCellHeight), span(to, to.top, to.bottom, kCellHeight));
  move(linesInColumn_, span(from, from.left, from.right, kCellWidth), span(to, to.left, to.right, kCellWidth));
}

void DrawingMemory::Forget() {
  shownCharacters_.fill(0);
  charactersInRow_.fill(0);
  rowsWithCharacters_ = 0;
  untouched_ = 0;
  whole_ = 0;
}

void DrawingMemory::CellsDrawn(const Cells& cells) {
  // Only the rows that show characters, most drawings in the arena none.
  const std::uint32_t rows =
      rowsWithCharacters_ & (~std::uint32_t{0} >> (31 - cells.bottom)) & (~std::uint32_t{0} << cells.top);
  for (std::uint32_t left = rows; left != 0; left &= left - 1) {
    const int row = std::countr_zero(left);
    for (int column = cells.left; column <= cells.right; ++column) {
      const auto cell = static_cast<std::size_t>(row * kTextColumns + column);
      if (shownCharacters_[cell] == 0) continue;
      shownCharacters_[cell] = 0;
      if (--charactersInRow_[static_cast<std::size_t>(row)] == 0) rowsWithCharacters_ &= ~(std::uint32_t{1} << row);
      untouched_ &= static_cast<std::uint16_t>(~watchesAt_[cell]);
    }
  }
}

void DrawingMemory::Drawn(const PixelBox& box, int colour) {
  if (box.Empty()) return;
  const Cells cells = CellsOf(box);
  CellsDrawn(cells);
  // A line keeps its colour where it is drawn over in that same colour, and wherever the drawing misses it.
  for (unsigned lines = LinesNear(cells); lines != 0; lines &= lines - 1) {
    const auto i = static_cast<std::size_t>(std::countr_zero(lines));
    if (key_[i].colour != colour && box_[i].Meets(box)) whole_ &= static_cast<std::uint16_t>(~(1u << i));
  }
}

void DrawingMemory::DrawnInCell(unsigned row, unsigned column, const PixelBox& box, int colour) {
  const std::size_t cell = row * kTextColumns + column;
  if (shownCharacters_[cell] != 0) {
    shownCharacters_[cell] = 0;
    if (--charactersInRow_[row] == 0) rowsWithCharacters_ &= ~(std::uint32_t{1} << row);
    untouched_ &= static_cast<std::uint16_t>(~watchesAt_[cell]);
  }
  // Exactly the lines whose boxes reach into the cell.
  for (unsigned lines = linesInRow_[row] & linesInColumn_[column]; lines != 0; lines &= lines - 1) {
    const auto i = static_cast<std::size_t>(std::countr_zero(lines));
    if (key_[i].colour != colour && box_[i].Meets(box)) whole_ &= static_cast<std::uint16_t>(~(1u << i));
  }
}

void DrawingMemory::CharacterDrawn(std::size_t cell, std::uint8_t character, std::uint8_t ink) {
  const auto row = static_cast<unsigned>(cell / kTextColumns), column = static_cast<unsigned>(cell % kTextColumns);
  const int left = static_cast<int>(column) * kCellWidth, top = static_cast<int>(row) * kCellHeight;
  DrawnInCell(row, column, {left, top, left + kCellWidth - 1, top + kCellHeight - 1}, kMixed);
  shownCharacters_[cell] = CharacterKey(character, ink);
  ++charactersInRow_[static_cast<std::size_t>(row)];
  rowsWithCharacters_ |= std::uint32_t{1} << row;
}

void DrawingMemory::Watch(std::size_t watch, int first, int last) {
  const auto bit = static_cast<std::uint16_t>(1u << watch);
  Span& span = watched_[watch];
  for (int cell = span.first; cell <= span.last; ++cell) {
    watchesAt_[static_cast<std::size_t>(cell)] &= static_cast<std::uint16_t>(~bit);
  }
  span = {first, last};
  for (int cell = first; cell <= last; ++cell) watchesAt_[static_cast<std::size_t>(cell)] |= bit;
  untouched_ |= bit;
}

bool DrawingMemory::FindAndVouch(const Key& key) {
  const auto place = static_cast<std::size_t>(std::find(key_.begin(), key_.end(), key) - key_.begin());
  return place != kLines && Vouch(place);
}

bool DrawingMemory::LineWithinShown(const LineCall& call, const PixelBox& box) {
  // A line that holds the box reaches into the cell of its first pixel.
  const unsigned near = linesInRow_[static_cast<std::size_t>(box.top / kCellHeight)] &
                        linesInColumn_[static_cast<std::size_t>(box.left / kCellWidth)];
  for (unsigned lines = whole_ & near; lines != 0; lines &= lines - 1) {
    const auto i = static_cast<std::size_t>(std::countr_zero(lines));
    if (key_[i].colour == call.colour && box_[i].Holds(box)) {
      // The call takes the standing line's place, box and all: every pixel of the box still has the colour,
      // the call's own among them. The line that stood there, asked for again, is found within it in turn.
      key_[i] = KeyOf(call);
      Used(i);
      return true;
    }
  }
  return false;
}

void DrawingMemory::LineDrawn(const LineCall& call, const PixelBox& box) {
  Drawn(box, call.colour);
  if (!box.Empty()) Remember(KeyOf(call), box);
}

void DrawingMemory::Remember(const Key& key, const PixelBox& box) {
  // The same call again takes its old place; a new one takes the place longest unused. A place's box always
  // holds its call's pixels, so the call's own place is among those through the cell of its first pixel.
  std::size_t place = kLines;
  for (unsigned near = linesInRow_[static_cast<std::size_t>(box.top / kCellHeight)] &
                       linesInColumn_[static_cast<std::size_t>(box.left / kCellWidth)];
       near != 0; near &= near - 1) {
    const auto i = static_cast<std::size_t>(std::countr_zero(near));
    if (key_[i] == key) {
      place = i;
      break;
    }
  }
  if (place == kLines) {
    ++uses_;
    place = static_cast<std::size_t>(std::min_element(lastUse_.begin(), lastUse_.end()) - lastUse_.begin());
    key_[place] = key;
  }
  // Its box may have been a larger line's, found to hold it.
  if (box_[place] != box) {
    MoveLine(static_cast<std::uint16_t>(1u << place), box_[place], box);
    box_[place] = box;
  }
  whole_ |= static_cast<std::uint16_t>(1u << place);
  Used(place);
}

}  // namespace vk
