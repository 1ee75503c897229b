// The gamepads plugged in, as SDL's game controllers, and the key values their buttons and sticks give.
#pragma once

#include <SDL.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "hosts/window/SdlHandles.h"

namespace vk {

// Opens each gamepad as it is plugged in (those already there come as plugged in at start) and closes it when
// it goes. Needs SDL's game controller subsystem; without it nothing ever comes.
class Gamepads {
 public:
  using Clock = std::chrono::steady_clock;
  // A direction held on the d-pad or the stick repeats as a held key does: after this, then this often.
  static constexpr std::chrono::milliseconds kRepeatDelay{500};
  static constexpr std::chrono::milliseconds kRepeatInterval{60};

  // The key value an event gives: a button pressed, or the left stick turned to a new arrow. Plugging and
  // unplugging are handled here and give none. `now` starts a held direction's repeats.
  std::optional<std::string> Handle(const SDL_Event& event, Clock::time_point now = Clock::now());
  std::size_t Count() const { return pads_.size(); }
  // When the direction held last repeats next; nothing while none is held.
  std::optional<Clock::time_point> NextRepeat() const;
  // The held direction's key when its repeat is due at `now` (the one after is then due a repeat later).
  std::optional<std::string> Repeat(Clock::time_point now);

 private:
  struct Pad {
    SdlGameController controller;
    int x = 0, y = 0;   // the left stick
    std::string arrow;  // the arrow it gives now, "" at rest
  };

  // The direction pressed last, while it is held, and where from: a d-pad button, or a pad's stick.
  struct Held {
    SDL_JoystickID pad = -1;
    int button = -1;  // -1 for the stick
    std::string key;
    Clock::time_point next;
  };
  void Hold(SDL_JoystickID pad, int button, const std::string& key, Clock::time_point now);
  void Release(SDL_JoystickID pad, int button);

  std::map<SDL_JoystickID, Pad> pads_;
  std::optional<Held> held_;
};

}  // namespace vk
