// What the autopilots read off the screen: texts, the game's screens, the status line, the lives marks and the
// moving wall.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ScreenState.h"

namespace vk::eyes {

// The numbers of the status line (text row 28), as drawn at the start of the last tick.
struct StatusLine {
  int slowdownsLeft = 0;
  int applesCollected = 0;
  int applesRequired = 0;
  int level = 0;
};

// `length` code page 437 characters of the graphics screen's text grid from (row, column), both from 1; fewer
// where the row ends.
std::string GridText(const ScreenState& screen, int row, int column, int length);
// Whether `text` (code page 437) stands at (row, column) of the text screen, or of the graphics screen's grid.
bool TextAt(const ScreenState& screen, int row, int column, std::string_view text);
bool GridAt(const ScreenState& screen, int row, int column, std::string_view text);

bool MainMenuShown(const ScreenState& screen);
bool SpeedScreenShown(const ScreenState& screen);
// The level number of a level start screen, or nothing when the screen is another.
std::optional<int> LevelStartShown(const ScreenState& screen);
bool GameOverShown(const ScreenState& screen);
bool QuitPromptShown(const ScreenState& screen);
bool PauseShown(const ScreenState& screen);

// The gate in the arena's bottom wall stands open: the apples the level asks for are eaten.
bool GateOpen(const ScreenState& screen);

std::optional<StatusLine> ReadStatus(const ScreenState& screen);
int LivesMarks(const ScreenState& screen);

// The moving wall's row: the lowest row from `from` down that the wall fills almost across the arena (the odd
// bite of an apple or a turn strip aside).
int MeasureWallTop(const ScreenState& screen, int from);

// The colour of a pixel, or -1 off the screen.
inline int PixelAt(const ScreenState& screen, int x, int y) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return -1;
  return screen.Pixel(x, y);
}

}  // namespace vk::eyes
