// Steering and the other game keys, the pause, the quit prompt and the game-over screen.
#include "game/GameKeys.h"

#include "game/Colours.h"
#include "platform/Keyboard.h"

namespace vk {
namespace {

constexpr int kMessageRow = 1;
constexpr int kMessageColumn = 7;
constexpr std::string_view kPauseMessage = " (Jatka painamalla mitä tahansa näppäintä) ";
constexpr std::string_view kQuitPrompt = " (Haluatko varmasti lopettaa?  K/E) ";
constexpr std::string_view kGameOverTitle = "- Loppu -";
constexpr std::string_view kLevelReached = "Pääsit kenttään numero: ";

// An arrow sets its heading unless it is the reverse of the current one.
void Steer(GameState& state, float heading, float reverse) {
  if (state.direction != reverse) state.direction = heading;
}

// Paints the message band above the arena blue again.
void RepaintMessageBand(Machine& machine) {
  for (float y = 0; y <= 15; y = y + 1) machine.DrawLine(45, y, 395, y, colour::Blue);
}

}  // namespace

TickOutcome ActOnGameKey(GameSession& session, std::string_view key) {
  GameState& state = session.state;
  if (key == keys::kRight) {
    Steer(state, 2, 4);
  } else if (key == keys::kLeft) {
    Steer(state, 4, 2);
  } else if (key == keys::kUp) {
    Steer(state, 1, 3);
  } else if (key == keys::kDown) {
    Steer(state, 3, 1);
  } else if (key == "H" || key == "h") {
    // Neither charged nor restarted here: the slowdown timer ends and charges it, and a second H while one
    // runs changes nothing.
    if (state.slowdownsLeft > 0) {
      state.wallIncrement = 0;
      state.slowdownActive = 1;
    }
  } else if (key == "P" || key == "p") {
    PauseGame(session.machine);
  } else if (key == keys::kEsc) {
    if (ConfirmQuit(session.machine) == QuitAnswer::Quit) return TickOutcome::Quit;
  }
  return TickOutcome::GoesOn;
}

void PauseGame(Machine& machine) {
  for (;;) {
    machine.MoveCursor(kMessageRow, kMessageColumn);
    machine.PrintText(kPauseMessage, true);
    if (!machine.PollKey().empty()) break;
  }
  RepaintMessageBand(machine);
}

QuitAnswer ConfirmQuit(Machine& machine) {
  for (;;) {
    machine.MoveCursor(kMessageRow, kMessageColumn);
    machine.PrintText(kQuitPrompt, true);
    const std::string answer = machine.PollKey();
    // The band is left as it is on a quit: the game-over screen clears it.
    if (answer == "k" || answer == "K") return QuitAnswer::Quit;
    if (answer == "e" || answer == "E") {
      RepaintMessageBand(machine);
      return QuitAnswer::Resume;
    }
  }
}

void ShowGameOver(Machine& machine, float level) {
  machine.ClearScreen();
  machine.MoveCursor(11, 34);
  machine.PrintText(kGameOverTitle, true);
  machine.MoveCursor(12, 27);
  machine.PrintText(kLevelReached, false);
  machine.PrintNumber(level, true);
  machine.WaitKey();
}

}  // namespace vk
