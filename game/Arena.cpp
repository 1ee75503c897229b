// Drawing the arena, the status line with its lives marks, and the inner wall box with the gate.
#include "game/Arena.h"

#include <array>
#include <string_view>

#include "game/Colours.h"
#include "game/ObstacleLayouts.h"

namespace vk {
namespace {

struct FrameLine {
  float x1, y1, x2, y2;
  int colour;
};

// The grey frame with the exit channel notch, the blue outline one pixel further out, and the two lines
// above the status area. The last two end one column past the screen; the machine clips them.
constexpr std::array<FrameLine, 18> kFrameLines{{
    {49, 24, 49, 401, colour::LightGrey},
    {49, 401, 287, 401, colour::LightGrey},
    {287, 401, 287, 423, colour::LightGrey},
    {287, 423, 313, 423, colour::LightGrey},
    {313, 423, 313, 401, colour::LightGrey},
    {313, 401, 551, 401, colour::LightGrey},
    {551, 401, 551, 24, colour::LightGrey},
    {551, 24, 49, 24, colour::LightGrey},
    {48, 23, 48, 402, colour::Blue},
    {48, 402, 286, 402, colour::Blue},
    {286, 402, 286, 424, colour::Blue},
    {286, 424, 314, 424, colour::Blue},
    {314, 424, 314, 402, colour::Blue},
    {314, 402, 552, 402, colour::Blue},
    {552, 402, 552, 23, colour::Blue},
    {552, 23, 48, 23, colour::Blue},
    {0, 429, 640, 429, colour::Blue},
    {0, 430, 640, 430, colour::LightGrey},
}};

constexpr int kStatusRow = 28;
constexpr std::string_view kSlowdownsLabel = "(H)idastuksia jäljellä: ";
constexpr std::string_view kApplesLabel = "Omenia kerätty: ";
constexpr std::string_view kLevelLabel = "Kenttä: ";

}  // namespace

void DrawArena(Machine& machine, float layout) {
  for (int number = 1; number <= kObstacleLayouts; ++number) {
    if (layout == static_cast<float>(number)) {
      DrawObstacles(machine, number);
      break;
    }
  }
  for (const FrameLine& line : kFrameLines) machine.DrawLine(line.x1, line.y1, line.x2, line.y2, line.colour);
  machine.FloodFill(1, 1, colour::Blue);
}

void DrawStatus(Machine& machine, const GameState& state) {
  const float lives = state.lives;
  for (float i = 1; i <= lives; i = i + 1) {
    const float x = 605 + 5 * (i - 1);
    machine.DrawLine(x, 433, x, 443, colour::Brown);
  }

  machine.MoveCursor(kStatusRow, 1);
  machine.PrintText(kSlowdownsLabel, false);
  machine.PrintNumber(state.slowdownsLeft, true);
  machine.MoveCursor(kStatusRow, 32);
  machine.PrintText(kApplesLabel, false);
  machine.PrintNumber(state.applesCollected, false);
  machine.PrintText("/", false);
  machine.PrintNumber(state.applesRequired, true);
  machine.MoveCursor(kStatusRow, 60);
  machine.PrintText(kLevelLabel, false);
  machine.PrintNumber(state.level, true);
}

void DrawInnerWalls(Machine& machine, GameState& state) {
  // Never erased: as wallTop creeps down the rows above it add up to a solid block that buries whatever
  // lies in its way.
  const float top = state.wallTop;
  machine.DrawLine(50, top, 50, 400, colour::LightBlue);
  machine.DrawLine(50, 400, 287, 400, colour::LightBlue);
  machine.DrawLine(313, 400, 550, 400, colour::LightBlue);
  machine.DrawLine(550, 400, 550, top, colour::LightBlue);
  machine.DrawLine(550, top, 50, top, colour::LightBlue);

  if (state.applesToOpen <= 0) state.gateColour = colour::Black;
  const int gate = static_cast<int>(state.gateColour);
  machine.DrawLine(288, 401, 312, 401, gate);
  machine.DrawLine(288, 402, 312, 402, gate);
}

}  // namespace vk
