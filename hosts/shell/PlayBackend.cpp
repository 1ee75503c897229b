// The machine's back end in a desktop window: keys from the player's keyboard, the local time, paced ticks.
#include "hosts/shell/PlayBackend.h"

#include "hosts/system/LocalTime.h"

namespace vk {

int PlayBackend::ReadClock() {
  return LocalHundredths();
}

void PlayBackend::CheckInput(Console console) {
  shell_.Look(console);
}

void PlayBackend::AwaitKey(Console console) {
  shell_.AwaitKey(console);
}

void PlayBackend::AwaitKeyBriefly(Console console) {
  shell_.AwaitKeyBriefly(console);
}

void PlayBackend::SpendTickDelay(Console console, float counts) {
  shell_.EndTick(console, counts);
}

void PlayBackend::OnRunawayDraws(Console console) {
  // The program may spin here a long while: a close must still be seen.
  shell_.PumpEvents(console);
}

void PlayBackend::KeyDown(Keyboard& keys, const PressedKey& press) {
  if (press.key.empty() || (press.repeat && !keys.Empty())) return;
  keys.Press(press.key);
}

void PlayBackend::Typed(Keyboard& keys, std::string key, bool repeat) {
  if (repeat && !keys.Empty()) return;
  keys.Press(std::move(key));
}

}  // namespace vk
