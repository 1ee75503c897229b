// The page's side of the program: the calls that the back ends make into the page's own script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vk::page {

// What the page tells the player (and its tests) that the program is doing.
enum class State { Waiting, Playing, Watching, Paused, Ended };

// The page's settings from its address: a fixed clock and halts.
struct Settings {
  int clock = -1;                    // hundredths since midnight; -1 for the real time of day
  int clockStep = 0;                 // hundredths added after each tick's delay, with a fixed clock
  std::vector<std::uint64_t> halts;  // tick counts after which the program stands until a key
};

Settings ReadSettings();
// Lets the page's script reach the program's memory, for the pictures and the recording.
void Start();
// What this run of the program is for: each session the player asks for starts the program afresh.
enum class Request { Play = 1, Watch = 2 };
Request Asked();
// The script asked for cannot be watched: the page says why and keeps the session it has.
void Refuse(const std::string& message);
// The script to watch has been read: stands until the session before it has ended.
void AwaitTurn();
// The session is over: the program stands for good, its last picture and recording still on offer.
[[noreturn]] void Stop();

// Milliseconds on the page's monotonic clock.
double Now();
// Hundredths of a second since local midnight, 0 to 8639999.
int LocalClock();
// The local date and time as YYYY-MM-DD HH:MM, for a recording's first line.
std::string LocalDate();

// Lets the page run for up to `milliseconds`; a key, a request or a change of the picture's area ends it sooner.
void Sleep(double milliseconds);

// The next key typed, oldest first: a key name of the script format ("Up", "Enter") or one typed character as
// UTF-8. False when none is waiting.
bool TakeKey(std::string& key);

void SetState(State state);
// A tick's delay is over (for the page's benchmark of tick pacing).
void TickEnded();
// The screen has changed: the page presents it at its next animation frame.
void WantFrame();
// Rows first to first + count - 1 of an RGBA picture of width x height are to be shown on the canvas, which
// the page shows at shownWidth x shownHeight device pixels.
void ShowRows(const std::uint32_t* pixels, int width, int height, int shownWidth, int shownHeight, int first,
              int count);

// The player has asked for another session: the running one ends.
bool CloseRequested();
// The script of a Watch run, with its file name.
std::string TakeWatchedScript(std::string& name);

// The session has ended: the page says so and offers to start again. `message` explains an error, or is empty.
void ShowEnd(bool watched, const std::string& message);
// The program reads a line (the speed entry) and waits for its next key, or it no longer does: the page offers
// a text input for a soft keyboard meanwhile.
void ShowLineEntry(bool waiting);
// Whether the page is hidden or lacks the focus; play holds before its next tick while it is.
bool Away();
// The page tells (in its title and message line) that play holds until it is back, or no longer.
void ShowHeld(bool held);

// One line under the picture, for a script that could not be watched.
void ShowMessage(const std::string& message);
// One line in the browser's console, where the scripted runner writes it on stderr.
void LogError(const std::string& line);

}  // namespace vk::page
