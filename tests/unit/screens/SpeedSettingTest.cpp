// The speed screen with a delay outside its table, and the speed it sets reaching the game's ticks.
#include <gtest/gtest.h>

#include "app/MainMenu.h"
#include "platform/Cp437.h"
#include "platform/Keyboard.h"
#include "screens/SpeedSetting.h"
#include "tests/unit/TestBackend.h"

namespace vk {
namespace {

std::string Row(const Machine& machine, int row) {
  std::string text;
  for (int column = 1; column <= kTextColumns; ++column)
    text += static_cast<char>(machine.Screen().Cell(row, column).character);
  return Cp437ToUtf8(text.substr(0, text.find_last_not_of(' ') + 1));
}

TEST(SpeedSetting, DelayOutsideTheTableShowsNothingThenTheRejectedEntry) {
  test::TestBackend backend;
  Machine machine(backend);
  float speedDelay = 7;  // no speed number has this delay
  backend.pending = {keys::kEsc};
  AdjustSpeed(machine, speedDelay);
  EXPECT_EQ(Row(machine, 3), " Nopeus on tällä hetkellä:");

  backend.pending = {keys::kEnter, "a", "b", keys::kEnter, keys::kEsc};
  AdjustSpeed(machine, speedDelay);
  EXPECT_EQ(Row(machine, 3), " Nopeus on tällä hetkellä: ab");
  EXPECT_EQ(speedDelay, 7.0f);
}

// Ends the run at the first tick's delay, keeping the count the game asked for.
class FirstTickBackend : public test::TestBackend {
 public:
  void SpendTickDelay(Console console, float counts) override {
    TestBackend::SpendTickDelay(console, counts);
    throw counts;
  }
};

TEST(SpeedSetting, TheSpeedSetIsTheDelayOfEveryLaterGame) {
  struct Case {
    std::vector<std::string> entry;
    float counts;
  };
  const Case cases[] = {{{}, 5000}, {{"1"}, 1}, {{"5"}, 300}, {{" ", "9", " "}, 4000}};
  for (const Case& c : cases) {
    FirstTickBackend backend;
    Machine machine(backend);
    backend.pending = {keys::kUp, keys::kUp, keys::kEnter, keys::kEnter};
    for (const std::string& key : c.entry) backend.pending.push_back(key);
    // Leave the speed screen, visit the keys help, then play.
    for (const std::string& key :
         {keys::kEnter, keys::kEsc, keys::kDown, keys::kEnter, std::string("x"), keys::kEnter, std::string(" ")}) {
      backend.pending.push_back(key);
    }
    try {
      MainMenu(machine);
      FAIL() << "the menu returned";
    } catch (float counts) {
      EXPECT_EQ(counts, c.counts);
    }
  }
}

}  // namespace
}  // namespace vk
