// Steering, one key per tick, the pause, the quit prompt and the game-over screen.
#include <gtest/gtest.h>

#include <string>

#include "game/GameKeys.h"
#include "game/Tick.h"
#include "platform/Cp437.h"
#include "platform/Keyboard.h"
#include "tests/unit/game/GameFixture.h"

namespace vk::test {
namespace {

// The graphics screen's text on one row from a column, as code page 437 bytes.
std::string GridText(const Machine& machine, int row, int column, std::size_t length) {
  // Reads the characters from the screen's grid and not from its pixels, one byte for each column.
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    text += static_cast<char>(machine.Screen().GridCharacter(row, column + static_cast<int>(i)));
  }
  return text;
}

class GameKeys : public GameFixture {
 protected:
  // True when every pixel of the message band, x 45 to 395 and y 0 to 15, has colour 1. One dot of
  // a message left behind makes it false, so it tells that a prompt has cleaned up after itself.
  bool BandIsBlue() const {
    for (int y = 0; y <= 15; ++y) {
      for (int x = 45; x <= 395; ++x) {
        if (Pixel(x, y) != 1) return false;
      }
    }
    return true;
  }
};

struct SteerCase {
  float direction;
  std::string key;
  float after;
};

TEST_F(GameKeys, ArrowsSteerButNeverReverse) {
  // Directions run clockwise: 1 up, 2 right, 3 down, 4 left. A key for the opposite direction
  // leaves the old one: from 2, left would be 4, but 2 stays. Letters, an empty key and Enter
  // change nothing.
  const SteerCase cases[] = {
      {2, keys::kUp, 1}, {2, keys::kDown, 3}, {2, keys::kLeft, 2}, {2, keys::kRight, 2}, {4, keys::kRight, 4},
      {4, keys::kUp, 1}, {1, keys::kDown, 1}, {1, keys::kLeft, 4}, {3, keys::kUp, 3},    {3, keys::kRight, 2},
      {2, "M", 2},       {2, "K", 2},         {2, "x", 2},         {2, "", 2},           {2, keys::kEnter, 2},
  };
  for (const SteerCase& c : cases) {
    state.direction = c.direction;
    EXPECT_EQ(ActOnGameKey(session, c.key), TickOutcome::GoesOn);
    EXPECT_EQ(state.direction, c.after) << "from " << c.direction << " key of " << c.key.size();
  }
}

TEST_F(GameKeys, OneKeyIsReadPerTickInTheOrderPressed) {
  // Both keys wait before the first tick. From 2, up gives 1 and then left gives 4; a tick that
  // took both keys would show 4 already at the first check.
  Press(keys::kUp);
  Press(keys::kLeft);
  ASSERT_EQ(RunTick(session), TickOutcome::GoesOn);
  EXPECT_EQ(state.direction, 1);
  ASSERT_EQ(RunTick(session), TickOutcome::GoesOn);
  EXPECT_EQ(state.direction, 4);

  Press(keys::kRight);  // the reverse of left: refused, also twice
  Press(keys::kRight);
  // A refused key still uses up its tick, so two ticks are needed to empty the queue.
  RunTick(session);
  RunTick(session);
  EXPECT_EQ(state.direction, 4);
  EXPECT_TRUE(machine.Keys().Empty());
}

TEST_F(GameKeys, PauseEndsOnAnyKeyWhichHasNoEffectOfItsOwn) {
  // Each of these keys would do something outside the pause. Esc must not open the quit prompt, up
  // must not turn the direction from 2, and P must not start a second pause, which would wait for
  // another key and throw OutOfKeys.
  for (const std::string& ender : {std::string("x"), keys::kEsc, keys::kUp, std::string("P")}) {
    backend.pending.push_back(ender);
    EXPECT_EQ(ActOnGameKey(session, "p"), TickOutcome::GoesOn);
    EXPECT_EQ(state.direction, 2);
    EXPECT_TRUE(backend.pending.empty());
    EXPECT_TRUE(BandIsBlue());
  }
}

TEST_F(GameKeys, PauseShowsItsMessageWhileWaiting) {
  // The test machine feeds the key only once the pause has polled in vain, after the message is up.
  backend.pending.push_back("x");
  PauseGame(machine);
  EXPECT_TRUE(BandIsBlue());
  // The message can be read after the pause although the band is blue again: clearing the band
  // paints pixels and leaves the grid's characters.
  EXPECT_EQ(GridText(machine, 1, 7, 43), Utf8ToCp437(" (Jatka painamalla mitä tahansa näppäintä) "));
}

TEST_F(GameKeys, QuitPromptDropsOtherAnswersUntilKOrE) {
  // The first three are dropped inside the prompt: left does not steer, so direction stays 3, and
  // a second Esc is no answer. E ends it and the game goes on.
  for (const std::string& key : {std::string("7"), keys::kLeft, keys::kEsc, std::string("E")}) {
    backend.pending.push_back(key);
  }
  state.direction = 3;
  EXPECT_EQ(ActOnGameKey(session, keys::kEsc), TickOutcome::GoesOn);
  EXPECT_TRUE(backend.pending.empty());
  EXPECT_EQ(state.direction, 3);
  EXPECT_TRUE(BandIsBlue());

  backend.pending.push_back("k");
  EXPECT_EQ(ActOnGameKey(session, keys::kEsc), TickOutcome::Quit);
  EXPECT_EQ(GridText(machine, 1, 7, 36), " (Haluatko varmasti lopettaa?  K/E) ");

  // Press puts the key straight into the keyboard's queue, while pending is fed only on a wait.
  // Pending is empty here, so a prompt that waited first would throw.
  Press("K");  // a waiting answer is taken at once
  EXPECT_EQ(ConfirmQuit(machine), QuitAnswer::Quit);
}

TEST_F(GameKeys, GameOverShowsTheLevelReached) {
  backend.pending.push_back("x");
  ShowGameOver(machine, 4);
  EXPECT_TRUE(backend.pending.empty());
  EXPECT_EQ(GridText(machine, 11, 34, 9), "- Loppu -");
  // The length counts code page 437 bytes, one for each letter: 27 here, where the same text in
  // UTF-8 takes 31 because each of its four ä needs two.
  EXPECT_EQ(GridText(machine, 12, 27, 27), Utf8ToCp437("Pääsit kenttään numero:  4 "));
  EXPECT_EQ(Pixel(605, 440), 0);  // the screen was cleared
}

}  // namespace
}  // namespace vk::test
