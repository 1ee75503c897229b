// Showing a script in the window at the game's own pace: its keys drive the program, the viewer only watches.
#include "hosts/shell/WatchBackend.h"

#include "hosts/script/MessageText.h"
#include "platform/ProgramEnd.h"

namespace vk {

WatchBackend::WatchBackend(const Script& script, ShellWindow& window, const WindowOptions& options)
    : ScriptBackend(script, false), name_(Escaped(script.path)), shell_(window, *this, false, options) {
  ShowState();
}

void WatchBackend::ShowState() {
  std::string note = "katsotaan " + name_;
  if (atEnd_) {
    note += " (loppu: mikä tahansa näppäin sulkee)";
  } else if (paused_) {
    note += " (tauko: välilyönti jatkaa)";
  }
  shell_.SetTitleNote(note);
}

void WatchBackend::HoldLastPicture(const ScreenState& screen) {
  atEnd_ = true;
  paused_ = false;
  ShowState();
  Keyboard none;
  while (!endKey_) shell_.Hold({none, screen}, std::chrono::milliseconds(250));
}

void WatchBackend::AwaitKey(Console console) {
  // The script has the key ready; the viewer's own keys (a pause, Esc) are seen first.
  shell_.Hold(console, {});
  ScriptBackend::AwaitKey(console);
}

void WatchBackend::AwaitKeyBriefly(Console console) {
  shell_.Hold(console, {});
  ScriptBackend::AwaitKeyBriefly(console);
}

void WatchBackend::SpendTickDelay(Console console, float counts) {
  shell_.EndTick(console, counts);
  ScriptBackend::SpendTickDelay(console, counts);
}

void WatchBackend::HoldPicture(Console console, double seconds) {
  shell_.Hold(console, std::chrono::duration_cast<Shell::Clock::duration>(std::chrono::duration<double>(seconds)));
}

void WatchBackend::KeyDown(Keyboard&, const PressedKey& press) {
  if (atEnd_) {
    if (!press.repeat) endKey_ = true;
  } else if (press.space && !press.repeat) {
    paused_ = !paused_;
    ShowState();
  } else if (press.key == keys::kEsc) {
    endedByViewer_ = true;
    throw SessionClosed{0};
  }
}

}  // namespace vk
