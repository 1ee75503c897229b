// What the graphics screen is known to still show as drawn: each cell's character and the latest straight lines.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/CallOrder.h"
#include "platform/Raster.h"
#include "platform/ScreenState.h"

namespace vk {

// A straight line as the game asks for it: its two ends, unrounded, and its colour.
struct LineCall {
  float x1, y1, x2, y2;
  std::uint8_t colour;
};

// The status line, the wall box and the gate are drawn anew on every tick, mostly just as they already stand.
// The machine tells this memory of every pixel it writes; what the memory still vouches for is exactly on the
// screen, so drawing it again may be left out without a pixel of difference.
class DrawingMemory {
 public:
  // The screen was cleared, scrolled or changed mode: nothing is vouched for.
  void Forget();
  // Pixels inside `box` were written, all in `colour`, or in several colours when `colour` is kMixed.
  void Drawn(const PixelBox& box, int colour);
  static constexpr int kMixed = -1;
  // The pixel (x, y), on the screen, was written in `colour`: the worm's head and tail, twice a tick.
  void PixelDrawn(int x, int y, int colour) {
    const auto row = static_cast<unsigned>(y) / kCellHeight, column = static_cast<unsigned>(x) / kCellWidth;
    const std::size_t cell = row * kTextColumns + column;
    if ((shownCharacters_[cell] | (linesInRow_[row] & linesInColumn_[column])) != 0) {
      DrawnInCell(row, column, {x, y, x, y}, colour);
    }
  }

  // Whether the cell shows the character as printing it in `ink` would draw it.
  bool ShowsCharacter(std::size_t cell, std::uint8_t character, std::uint8_t ink) const {
    return shownCharacters_[cell] == CharacterKey(character, ink);
  }
  // The cell has just been drawn with the character.
  void CharacterDrawn(std::size_t cell, std::uint8_t character, std::uint8_t ink);

  // Watches the cells `first` to `last` of one row, all showing characters, as watch `watch` (0 to 15; none
  // when last < first), in place of what it watched before.
  void Watch(std::size_t watch, int first, int last);
  // A bit for each watch none of whose cells has changed since, so that a print found shown there is known
  // to be shown still.
  std::uint16_t Untouched() const { return untouched_; }
  static constexpr std::size_t kWatches = 16;

  // Whether every pixel that the same call drew last time still has its colour. The line drawn after the last
  // one found is tried first, its ends compared as they come.
  bool ShowsLine(float x1, float y1, float x2, float y2, std::uint8_t colour) {
    const std::size_t expected = order_.Expected();
    const Key& key = key_[expected];
    if (key.x1 == Bits(x1) && key.y1 == Bits(y1) && key.x2 == Bits(x2) && key.y2 == Bits(y2) && key.colour == colour &&
        (whole_ >> expected & 1u) != 0) {
      lastUse_[expected] = uses_;
      order_.UsedExpected();
      return true;
    }
    return FindAndVouch({Bits(x1), Bits(y1), Bits(x2), Bits(y2), colour});
  }
  // Whether the straight line `call`, whose pixels are `box`, lies within a line still whole in its colour,
  // as the wall box's sides do each time the wall comes down a row: then nothing need be drawn.
  bool LineWithinShown(const LineCall& call, const PixelBox& box);
  // The straight line `call`, whose pixels are `box`, has just been drawn.
  void LineDrawn(const LineCall& call, const PixelBox& box);

 private:
  // Enough for everything a tick draws again: three lives marks, five wall box lines and two gate lines.
  static constexpr std::size_t kLines = 16;
  static constexpr std::size_t kCells = kTextColumns * kGridRows;
  static_assert(kLines <= 16, "a cell keeps one bit a line");

  // A call's ends and colour, bit for bit: the same key, the same pixels. A free place has colour 16.
  struct Key {
    std::uint32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::uint8_t colour = 16;
    bool operator==(const Key&) const = default;
  };
  static Key KeyOf(const LineCall& call) {
    return {Bits(call.x1), Bits(call.y1), Bits(call.x2), Bits(call.y2), call.colour};
  }
  // A float's bits (not std::bit_cast, which the page's standard library lacks).
  static std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  }
  static std::uint16_t CharacterKey(std::uint8_t character, std::uint8_t ink) {
    return static_cast<std::uint16_t>(0x1000 | ink << 8 | character);
  }
  // The rows and columns of cells that a box on the screen reaches into, first to last.
  struct Cells {
    int top, bottom, left, right;
  };
  static Cells CellsOf(const PixelBox& box) {
    // On the screen, so never below 0: shifts, not divisions.
    const auto cell = [](int at, unsigned size) { return static_cast<int>(static_cast<unsigned>(at) / size); };
    return {cell(box.top, kCellHeight), cell(box.bottom, kCellHeight), cell(box.left, kCellWidth),
            cell(box.right, kCellWidth)};
  }
  // As Drawn, for a box within the one cell (row, column).
  void DrawnInCell(unsigned row, unsigned column, const PixelBox& box, int colour);
  // The characters of the cells are no longer vouched for.
  void CellsDrawn(const Cells& cells);
  // Lines whose boxes reach into the same rows of cells, or into the same columns, among them all those that
  // meet the cells.
  unsigned LinesNear(const Cells& cells) const;
  // Moves the line's bit in the rows and columns of cells from those that `from` reaches into to those of `to`
  // (either may be empty), touching only the rows and columns that differ.
  void MoveLine(std::uint16_t bit, const PixelBox& from, const PixelBox& to);

  bool Vouch(std::size_t place) {
    if ((whole_ >> place & 1u) == 0) return false;
    Used(place);
    return true;
  }
  bool FindAndVouch(const Key& key);
  // Gives the line a place (its own if it has one), whole.
  void Remember(const Key& key, const PixelBox& box);
  void Used(std::size_t place) {
    lastUse_[place] = uses_;
    order_.Used(place);
  }

  // 0 where the cell is not known to show a character untouched.
  std::array<std::uint16_t, kCells> shownCharacters_{};
  // How many cells of each row are nonzero in shownCharacters_: drawings in the arena skip its rows at once.
  std::array<std::uint8_t, kGridRows> charactersInRow_{};
  std::uint32_t rowsWithCharacters_ = 0;  // a bit for each row whose count is nonzero
  static_assert(kGridRows <= 32, "a row keeps one bit");
  // For each cell, a bit for each watch that covers it; and the watches still untouched.
  std::array<std::uint16_t, kCells> watchesAt_{};
  struct Span {
    int first = 0, last = -1;
  };
  std::array<Span, kWatches> watched_{};
  std::uint16_t untouched_ = 0;
  // For each row and each column of cells, a bit for each remembered line whose box reaches into it, so that
  // a drawing looks only at the lines it may spoil: a line passes through a cell when its bit is in both the
  // cell's row and its column, a box being a rectangle.
  std::array<std::uint16_t, kGridRows> linesInRow_{};
  std::array<std::uint16_t, kTextColumns> linesInColumn_{};
  // The lines, and a bit for each that is still whole; one no longer whole keeps its place.
  std::array<Key, kLines> key_{};
  std::array<PixelBox, kLines> box_{};
  std::uint16_t whole_ = 0;
  // When each line was last used: the number of lines remembered by then, so that a line drawn again on every
  // tick is never the one a new line takes the place of.
  std::array<std::uint64_t, kLines> lastUse_{};
  std::uint64_t uses_ = 0;
  CallOrder<kLines> order_;
};

}  // namespace vk
