// What the autopilots read off the screen: texts, the game's screens, the status line, the lives marks and the
// moving wall.
#include "harness/eyes/ScreenReading.h"

#include <cstdlib>

#include "game/Colours.h"

namespace vk::eyes {
namespace {

// "Kenttä" with ä in code page 437.
const std::string kLevelWord = "Kentt\x84";

// The whole number printed from `column` on: a sign blank or minus, digits, a trailing blank.
std::optional<int> NumberAt(const ScreenState& screen, int row, int column, int length) {
  const std::string text = GridText(screen, row, column, length);
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtol skips leading blanks and stops at the first character that is no digit, so a window
  // wider than the number does no harm: "3/10" reads as 3.
  const long value = std::strtol(begin, &end, 10);
  if (end == begin) return std::nullopt;
  return static_cast<int>(value);
}

// Columns count from 1, so a text ending exactly in the last column still fits.
bool Fits(int column, std::string_view text) {
  return column - 1 + static_cast<int>(text.size()) <= kTextColumns;
}

}  // namespace

std::string GridText(const ScreenState& screen, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length && c <= kTextColumns; ++c) {
    text += static_cast<char>(screen.GridCharacter(row, c));
  }
  return text;
}

bool TextAt(const ScreenState& screen, int row, int column, std::string_view text) {
  // A text that would run past the row's end counts as absent, and the loop never asks for a cell
  // beyond it.
  if (!Fits(column, text)) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The cast matters where char is signed: the \x84 of ä would otherwise compare as a negative
    // number.
    if (screen.Cell(row, column + static_cast<int>(i)).character != static_cast<std::uint8_t>(text[i])) return false;
  }
  return true;
}

bool GridAt(const ScreenState& screen, int row, int column, std::string_view text) {
  return Fits(column, text) && GridText(screen, row, column, static_cast<int>(text.size())) == text;
}

bool MainMenuShown(const ScreenState& screen) {
  return screen.mode == ScreenMode::Text && TextAt(screen, 1, 19, "Vinhakierukka");
}

bool SpeedScreenShown(const ScreenState& screen) {
  return screen.mode == ScreenMode::Text && TextAt(screen, 1, 1, " Nopeuden s");
}

std::optional<int> LevelStartShown(const ScreenState& screen) {
  // The word and its blank take seven cells, 36 to 42, so the number is read from 43.
  if (screen.mode != ScreenMode::Graphics || !GridAt(screen, 14, 36, kLevelWord + " ")) return std::nullopt;
  return NumberAt(screen, 14, 43, 10);
}

bool GameOverShown(const ScreenState& screen) {
  return screen.mode == ScreenMode::Graphics && GridAt(screen, 11, 34, "- Loppu -");
}

bool QuitPromptShown(const ScreenState& screen) {
  return screen.mode == ScreenMode::Graphics && GridAt(screen, 1, 8, "(Haluatko");
}

bool PauseShown(const ScreenState& screen) {
  return screen.mode == ScreenMode::Graphics && GridAt(screen, 1, 8, "(Jatka");
}

bool GateOpen(const ScreenState& screen) {
  // The mode is not checked here, so the answer means something only while the arena is drawn.
  return screen.Pixel(300, 401) == colour::Black && screen.Pixel(300, 402) == colour::Black;
}

std::optional<StatusLine> ReadStatus(const ScreenState& screen) {
  if (screen.mode != ScreenMode::Graphics || !GridAt(screen, 28, 60, kLevelWord + ": ")) return std::nullopt;
  StatusLine status;
  const auto slowdowns = NumberAt(screen, 28, 25, 7);
  const auto collected = NumberAt(screen, 28, 48, 6);
  const std::string apples = GridText(screen, 28, 48, 12);
  const auto slash = apples.find('/');
  const auto level = NumberAt(screen, 28, 68, 10);
  if (!slowdowns || !collected || slash == std::string::npos || !level) return std::nullopt;
  // The slash's index counts from 0 at column 48: with " 3/10" it is 2, and the required count is
  // read from column 51.
  const auto required = NumberAt(screen, 28, 48 + static_cast<int>(slash) + 1, 6);
  if (!required) return std::nullopt;
  status.slowdownsLeft = *slowdowns;
  status.applesCollected = *collected;
  status.applesRequired = *required;
  status.level = *level;
  return status;
}

int LivesMarks(const ScreenState& screen) {
  int marks = 0;
  // The marks are probed at x 605, 610 and 615, one pixel each.
  for (int i = 0; i < 3; ++i) marks += PixelAt(screen, 605 + 5 * i, 438) == colour::Brown ? 1 : 0;
  return marks;
}

int MeasureWallTop(const ScreenState& screen, int from) {
  auto filled = [&](int y) {
    int wall = 0;
    for (int x = 51; x <= 549; ++x) wall += screen.Pixel(x, y) == colour::LightBlue ? 1 : 0;
    // Of the 499 columns tested, up to 59 may be another colour before the row stops counting as
    // wall.
    return wall >= 440;
  };
  // Row `from` itself is taken as filled without a test. From 30, with 31 and 32 filled and 33
  // not, the result is 32; with no wall below the start, the start comes back.
  int top = from < 25 ? 25 : from;
  while (top < 400 && filled(top + 1)) ++top;
  return top;
}

}  // namespace vk::eyes
