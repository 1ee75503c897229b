// The machine's screen as plain memory: the 80x25 text screen, the 640x480 palette screen and its text grid.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vk {

enum class ScreenMode : std::uint8_t { Text, Graphics };

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kGridRows = 30;  // text rows of the graphics screen
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// One cell of the text screen: a code page 437 character and the colour numbers it was written with.
struct TextCell {
  std::uint8_t character = ' ';
  std::uint8_t foreground = 7;  // 0-31 as passed; shown modulo 16
  std::uint8_t background = 0;  // 0-15 as passed; shown as its three low bits

  bool operator==(const TextCell&) const = default;
};

// Where the cell (row, column), both from 1, lies in the text screen or in the graphics screen's text grid.
constexpr std::size_t CellIndex(int row, int column) {
  return static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1));
}

struct ScreenState {
  ScreenMode mode = ScreenMode::Text;
  std::array<TextCell, kTextColumns * kTextRows> text{};
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> pixels{};
  // The character last written into each cell of the graphics screen's text grid (blank when none).
  std::array<std::uint8_t, kTextColumns * kGridRows> grid{};
  // Grows with every change to what a player sees, so a back end presents only changed frames.
  std::uint64_t version = 0;
  // Nonzero for a machine's screen, each machine its own number: its drawing then marks in `rowVersion` the
  // version at which each row of the graphics screen last changed, so that a back end looks only at rows
  // changed since the version it last showed, instead of comparing the whole screen.
  std::uint64_t origin = 0;
  std::array<std::uint64_t, kScreenHeight> rowVersion{};

  TextCell& Cell(int row, int column) { return text[CellIndex(row, column)]; }
  const TextCell& Cell(int row, int column) const { return text[CellIndex(row, column)]; }
  std::uint8_t& GridCharacter(int row, int column) { return grid[CellIndex(row, column)]; }
  std::uint8_t GridCharacter(int row, int column) const { return grid[CellIndex(row, column)]; }
  std::uint8_t Pixel(int x, int y) const { return pixels[y * kScreenWidth + x]; }
};

}  // namespace vk
