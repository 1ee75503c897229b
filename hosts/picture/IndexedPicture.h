// The screen as a picture of palette numbers, one byte a pixel, that knows which of its rows changed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "hosts/picture/TextCursor.h"
#include "platform/ScreenState.h"

namespace vk {

// What a player sees, for every back end (the window, `shot` pictures): 640x480 for the graphics screen, 640x400
// for the text screen (its 80x25 cells of 8x16 glyph pixels, each pixel the cell's ink or paper colour). A back
// end turns the numbers into its own colours with the palette. Follows a ScreenState by comparing contents (of a
// machine's screen, only the rows its drawing marked), so a frame that only printed the same text again changes no row.
class IndexedPicture {
 public:
  static constexpr int kWidth = kScreenWidth;

  // Brings the picture up to `screen`, with a line entry's `cursor` over the text screen; the rows that differ
  // are marked changed (for a cursor that blinks or moves, only the glyph lines it covers). A new mode changes
  // all rows.
  void Update(const ScreenState& screen, std::optional<TextCursor> cursor = {});

  ScreenMode Mode() const { return mode_; }
  int Height() const { return height_; }
  const std::uint8_t* Row(int y) const { return &pixels_[static_cast<std::size_t>(y) * kWidth]; }
  bool RowChanged(int y) const { return changed_[static_cast<std::size_t>(y)] != 0; }
  // The columns of a changed row that changed, `left` to `right` - 1: of a tick's few pixels, a few columns.
  struct Columns {
    int left = 0, right = 0;
    friend bool operator==(const Columns&, const Columns&) = default;
  };
  Columns ChangedColumns(int y) const {
    return {changedLeft_[static_cast<std::size_t>(y)], changedRight_[static_cast<std::size_t>(y)]};
  }
  bool AnyChanged() const { return anyChanged_; }
  // After the changes have been shown.
  void ClearChanged();

 private:
  void UpdateScreen(const ScreenState& screen);
  void UpdateGraphics(const ScreenState& screen);
  void UpdateText(const ScreenState& screen);
  void DrawTextRow(int row);  // from 0, as `cells_` holds it
  // The glyph lines from `firstLine` down of a cell (row and column from 1).
  void DrawCell(int row, int column, int firstLine);
  void UpdateCursor(std::optional<TextCursor> cursor);
  void MarkRows(int first, int count, int left = 0, int right = kWidth);

  bool started_ = false;
  ScreenMode mode_ = ScreenMode::Text;
  int height_ = 0;
  bool anyChanged_ = false;
  std::vector<std::uint8_t> pixels_ = std::vector<std::uint8_t>(static_cast<std::size_t>(kWidth) * kScreenHeight);
  std::vector<std::uint8_t> changed_ = std::vector<std::uint8_t>(kScreenHeight);
  std::vector<std::uint16_t> changedLeft_ = std::vector<std::uint16_t>(kScreenHeight, kWidth);
  std::vector<std::uint16_t> changedRight_ = std::vector<std::uint16_t>(kScreenHeight, 0);
  std::array<TextCell, kTextColumns * kTextRows> cells_{};  // the text drawn, to find the rows that differ
  std::optional<TextCursor> cursor_;                        // as drawn
  std::uint64_t origin_ = 0;                                // the screen last brought up to, and its version then
  std::uint64_t seenVersion_ = 0;
};

}  // namespace vk
