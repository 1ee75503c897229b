// What the graphics screen is known to still show as drawn: each cell's character and the latest straight lines.
#include "platform/DrawingMemory.h"

#include <algorithm>
#include <bit>

namespace vk {

template <typename Visit>
void DrawingMemory::ForEachCell(const PixelBox& box, Visit visit) {
  const int firstColumn = box.left / kCellWidth, lastColumn = box.right / kCellWidth;
  for (int row = box.top / kCellHeight; row <= box.bottom / kCellHeight; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) visit(row * kTextColumns + column);
  }
}

unsigned DrawingMemory::LinesMeeting(const PixelBox& box) const {
  unsigned inRows = 0, inColumns = 0;
  for (int row = box.top / kCellHeight; row <= box.bottom / kCellHeight; ++row) inRows |= linesInRow_[row];
  for (int column = box.left / kCellWidth; column <= box.right / kCellWidth; ++column) {
    inColumns |= linesInColumn_[column];
  }
  return inRows & inColumns;
}

void DrawingMemory::MarkLine(const PixelBox& box, std::uint16_t bit, bool on) {
  const auto keep = static_cast<std::uint16_t>(~bit), add = static_cast<std::uint16_t>(on ? bit : 0);
  const int lastRow = box.bottom / kCellHeight, lastColumn = box.right / kCellWidth;
  for (int row = box.top / kCellHeight; row <= lastRow; ++row) {
    linesInRow_[row] = static_cast<std::uint16_t>((linesInRow_[row] & keep) | add);
  }
  for (int column = box.left / kCellWidth; column <= lastColumn; ++column) {
    linesInColumn_[column] = static_cast<std::uint16_t>((linesInColumn_[column] & keep) | add);
  }
}

void DrawingMemory::Forget() {
  ++charactersVersion_;
  shownCharacters_.fill(0);
  whole_.fill(false);
}

void DrawingMemory::Drawn(const PixelBox& box, int colour) {
  if (box.Empty()) return;
  ForEachCell(box, [&](int cell) {
    std::uint16_t& shown = shownCharacters_[static_cast<std::size_t>(cell)];
    if (shown != 0) ++charactersVersion_;
    shown = 0;
  });
  unsigned lines = LinesMeeting(box);
  // A line keeps its colour where it is drawn over in that same colour, and wherever the drawing misses it.
  for (; lines != 0; lines &= lines - 1) {
    const auto i = static_cast<std::size_t>(std::countr_zero(lines));
    if (key_[i].colour != colour && box_[i].Meets(box)) whole_[i] = false;
  }
}

void DrawingMemory::CharacterDrawn(std::size_t cell, std::uint8_t character, std::uint8_t ink) {
  const int row = static_cast<int>(cell / kTextColumns), column = static_cast<int>(cell % kTextColumns);
  Drawn({column * kCellWidth, row * kCellHeight, column * kCellWidth + kCellWidth - 1,
         row * kCellHeight + kCellHeight - 1},
        kMixed);
  shownCharacters_[cell] = CharacterKey(character, ink);
  ++charactersVersion_;
}

bool DrawingMemory::FindAndVouch(const Key& key) {
  const auto place = static_cast<std::size_t>(std::find(key_.begin(), key_.end(), key) - key_.begin());
  return place != kLines && Vouch(place);
}

bool DrawingMemory::LineWithinShown(const LineCall& call, const PixelBox& box) {
  for (std::size_t i = 0; i < kLines; ++i) {
    if (whole_[i] && key_[i].colour == call.colour && box_[i].Holds(box)) {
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
  // The same call again takes its old place; a new one takes the place longest unused.
  auto place = static_cast<std::size_t>(std::find(key_.begin(), key_.end(), key) - key_.begin());
  if (place == kLines) {
    place = static_cast<std::size_t>(std::min_element(lastUse_.begin(), lastUse_.end()) - lastUse_.begin());
    key_[place] = key;
  }
  // Its box may have been a larger line's, found to hold it.
  if (box_[place] != box) {
    const auto bit = static_cast<std::uint16_t>(1u << place);
    if (!box_[place].Empty()) MarkLine(box_[place], bit, false);
    MarkLine(box, bit, true);
    box_[place] = box;
  }
  whole_[place] = true;
  Used(place);
}

}  // namespace vk
