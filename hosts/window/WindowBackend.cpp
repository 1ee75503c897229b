// The machine's back end in a desktop window: keys from the player's keyboard, the local time, paced ticks.
#include "hosts/window/WindowBackend.h"

#include <time.h>

namespace vk {

int WindowBackend::ReadClock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const int second = local.tm_sec < 59 ? local.tm_sec : 59;  // a leap second stays within the day
  return ((local.tm_hour * 60 + local.tm_min) * 60 + second) * 100 + static_cast<int>(now.tv_nsec / 10'000'000);
}

void WindowBackend::CheckInput(Console console) {
  shell_.Look(console);
}

void WindowBackend::AwaitKey(Console console) {
  shell_.AwaitKey(console);
}

void WindowBackend::AwaitKeyBriefly(Console console) {
  shell_.AwaitKeyBriefly(console);
}

void WindowBackend::SpendTickDelay(Console console, float counts) {
  shell_.EndTick(console, counts);
}

void WindowBackend::OnRunawayDraws(Console console) {
  // The program may spin here a long while: a close must still be seen.
  shell_.PumpEvents(console);
}

void WindowBackend::KeyDown(Keyboard& keys, const PressedKey& press) {
  if (press.key.empty() || (press.repeat && !keys.Empty())) return;
  keys.Press(press.key);
}

void WindowBackend::Typed(Keyboard& keys, std::string key, bool repeat) {
  if (repeat && !keys.Empty()) return;
  keys.Press(std::move(key));
}

}  // namespace vk
