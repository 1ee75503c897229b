// The program's entry: the main menu on the text screen and the dispatch of its six items.
#include "app/MainMenu.h"

#include <array>
#include <string_view>

#include "game/RunGame.h"
#include "platform/Keyboard.h"
#include "screens/InfoScreens.h"
#include "screens/SpeedSetting.h"
#include "screens/TitleLine.h"

namespace vk {
namespace {

struct MenuItem {
  std::string_view text;  // 34 characters, so the highlight is a bar over columns 25 to 58
  int row;
};

constexpr std::array<MenuItem, 6> kItems{{
    {"  Pelaa                           ", 4},
    {"  Näppäimet                       ", 5},
    {"  Ohjeet                          ", 6},
    {"  Info                            ", 7},
    {"  Nopeuden säätö                  ", 8},
    {"  Lopeta                          ", 10},
}};

void DrawItems(Machine& machine, int menuSelection) {
  for (int i = 0; i < static_cast<int>(kItems.size()); ++i) {
    machine.SetColour(7, i + 1 == menuSelection ? 1 : 0);
    machine.MoveCursor(kItems[i].row, 25);
    machine.PrintText(kItems[i].text, true);
  }
  machine.SetColour(7, 0);
}

// Waits for Up, Down or Enter and returns the selection that Enter chose.
int ChooseItem(Machine& machine) {
  int menuSelection = 1;
  DrawItems(machine, menuSelection);
  for (;;) {
    const std::string key = machine.PollKey();
    if (key == keys::kUp) {
      menuSelection = menuSelection - 1 == 0 ? 6 : menuSelection - 1;
      DrawItems(machine, menuSelection);
    } else if (key == keys::kDown) {
      menuSelection = menuSelection + 1 == 7 ? 1 : menuSelection + 1;
      DrawItems(machine, menuSelection);
    } else if (key == keys::kEnter) {
      return menuSelection;
    }
  }
}

}  // namespace

void MainMenu(Machine& machine) {
  float speedDelay = 5000;
  for (;;) {
    // Every screen leaves the machine as it likes; the menu starts over from a cleared text screen.
    machine.SetScreenMode(ScreenMode::Text);
    machine.ClearScreen();
    machine.SetColour(7, 1);
    machine.MoveCursor(1, 18);
    machine.PrintText(kTitleLine, true);
    machine.SetColour(7, 0);
    switch (ChooseItem(machine)) {
      case 1: RunGame(machine, speedDelay); break;
      case 2: ShowKeysHelp(machine); break;
      case 3: ShowInstructions(machine); break;
      case 4: ShowInfo(machine); break;
      case 5: AdjustSpeed(machine, speedDelay); break;
      default: ShowFarewell(machine);
    }
  }
}

}  // namespace vk
