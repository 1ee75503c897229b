// Tests that very long entries and huge bursts of keys are taken in stride, in bounded memory.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "app/MainMenu.h"
#include "hosts/script/Script.h"
#include "hosts/script/ScriptRun.h"

namespace {

// Peak resident memory of the whole test process so far; the sanitizers' own share included.
constexpr long kMemoryLimitMegabytes = 100;

long PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

std::string Repeat(const std::string& word, int times, const std::string& separator = "") {
  std::string out;
  out.reserve((word.size() + separator.size()) * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) out += (i ? separator : "") + word;
  return out;
}

// A script of the given lines, run through the whole program; the runner's exit status.
int RunProgram(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  const vk::Script script = vk::ParseScript(text, "long-input.vks");
  return vk::RunScript(script, vk::MainMenu);
}

// From the menu into the speed screen's entry line.
const std::string kToSpeedEntry = "idle\npress Up Up Enter\nidle\npress Enter\nidle";

TEST(LongInput, TenThousandCharacterSpeedEntry) {
  EXPECT_EQ(RunProgram({
                kToSpeedEntry,
                // Far more than the line holds: it fills what it can and takes no more, and the entry is no speed.
                "press \"" + Repeat("1", 10'000) + "\"",
                "idle",
                "expect text 9 1 \" Uusi nopeus: 111\"",
                "press Enter",
                "idle",
                "expect text 3 1 \" Nopeus on tällä hetkellä: 10 \"",
                // Typed, then all rubbed out again, then a real speed.
                "press Enter",
                "idle",
                "press \"" + Repeat("9", 10'000) + "\" " + Repeat("Backspace", 10'000, " ") + " \"1\" Enter",
                "idle",
                "expect text 3 1 \" Nopeus on tällä hetkellä: 1  \"",
                // A comma after the value: asked again, so often that the screen scrolls, then a speed that fits.
                "press Enter",
                "idle",
                "press \"" + Repeat("1,", 5'000) + "\" Enter",
                "idle",
                "press \"3\" Enter",
                "idle",
                "expect text 3 1 \" Nopeus on tällä hetkellä: 3  \"",
            }),
            0);
  EXPECT_LT(PeakResidentMegabytes(), kMemoryLimitMegabytes) << "peak resident memory in MB";
}

TEST(LongInput, HundredThousandKeysAtOnceInTheMenu) {
  // 100,000 Downs go round the six items to item 5.
  EXPECT_EQ(RunProgram({
                "idle",
                "press " + Repeat("Down", 100'000, " ") + " Enter",
                "idle",
                "expect text 1 1 \" Nopeuden säätö \"",
            }),
            0);
  EXPECT_LT(PeakResidentMegabytes(), kMemoryLimitMegabytes) << "peak resident memory in MB";
}

TEST(LongInput, HundredThousandKeysAtOnceInAGame) {
  // One key per tick, one per level start and one for the game over; the menu drops the rest.
  EXPECT_EQ(RunProgram({
                kToSpeedEntry,
                "press \"1\" Enter Esc",  // the fastest speed, then back to the menu
                "idle",
                "press Enter",
                "idle",
                "expect mode graphics",
                "clock 10:00:00.00 +3",
                "press \"" + Repeat("h", 100'000) + "\"",
                "idle",
                "expect mode text",
                "expect text 4 25 \"  Pelaa\"",
            }),
            0);
  EXPECT_LT(PeakResidentMegabytes(), kMemoryLimitMegabytes) << "peak resident memory in MB";
}

}  // namespace
