// The speed screen: shows the game speed as 1 (fastest) to 10 (slowest) and sets it from a typed entry.
#include "screens/SpeedSetting.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/Keyboard.h"

namespace vk {
namespace {

struct Speed {
  std::string_view number;
  float speedDelay;
};

constexpr std::array<Speed, 10> kSpeeds{{
    {"1", 1},
    {"2", 10},
    {"3", 50},
    {"4", 150},
    {"5", 300},
    {"6", 1000},
    {"7", 2000},
    {"8", 3000},
    {"9", 4000},
    {"10", 5000},
}};

}  // namespace

void AdjustSpeed(Machine& machine, float& speedDelay) {
  // Holds the number shown and also takes the typed entry, so a rejected entry is what the next drawing shows
  // when the delay is not one of the table's.
  std::string speedText;
  for (;;) {
    machine.ClearScreen();
    for (const Speed& speed : kSpeeds) {
      if (speed.speedDelay == speedDelay) {
        speedText = std::string(speed.number);
        break;
      }
    }
    machine.SetColour(7, 1);
    machine.PrintText(" Nopeuden säätö ", true);
    machine.PrintText("", true);
    machine.SetColour(7, 9);
    machine.PrintText(" Nopeus on tällä hetkellä: ", false);
    machine.PrintText(speedText, true);
    machine.PrintText(" Muuta nopeutta painamalla enter -näppäintä ", true);
    machine.PrintText(" (10 = hitain, 1 = nopein) ", true);
    machine.PrintText("", true);
    machine.PrintText(" (Jatka painamalla mitä tahansa muuta näppäintä paitsi enteriä) ", true);
    std::string key;
    while (key.empty()) key = machine.PollKey();
    if (key != keys::kEnter) {
      machine.SetColour(0, 0);
      return;
    }
    machine.MoveCursor(9, 1);
    speedText = machine.ReadLine(" Uusi nopeus: ");
    for (const Speed& speed : kSpeeds) {
      if (speedText == speed.number) {
        speedDelay = speed.speedDelay;
        break;
      }
    }
    machine.SetColour(0, 0);
  }
}

}  // namespace vk
