// The narrow seam between the in-memory machine and whatever feeds it keys and time and shows its screen.
#pragma once

#include <string>

#include "platform/Console.h"

namespace vk {

// A back end (the window, the script runner) only feeds keys, tells the time of day, presents the screen and
// lets time pass: it is handed the machine's keyboard and screen, nothing more. It may end the session from any
// of these calls by throwing SessionClosed (the page, which unwinds nothing, ends it there and never returns).
class Backend {
 public:
  virtual ~Backend() = default;

  // Hundredths of a second since local midnight, 0 to 8639999.
  virtual int ReadClock() = 0;

  // A non-blocking look for new input; called at every key poll.
  virtual void CheckInput(Console console) = 0;

  // The program needs a key (WaitKey, ReadLine) and the buffer is empty: return once a key is buffered.
  virtual void AwaitKey(Console console) = 0;

  // The program polls in a loop and found nothing twice with no tick between: it may block briefly for input.
  virtual void AwaitKeyBriefly(Console console) = 0;

  // A game tick has made its busy-wait counts; the time they stand for passes here.
  virtual void SpendTickDelay(Console console, float counts) = 0;

  // A tick has made an unreasonable number of random draws (an apple that cannot be placed).
  virtual void OnRunawayDraws(Console console) = 0;

  // A key value has been taken from the buffer: by a game tick's own key poll (the first PollKey after a tick's
  // delay) or by any other read (menus, screens, pause, prompt, line input).
  virtual void OnKeyTaken(Console /*console*/, const std::string& /*key*/, bool /*byTickPoll*/) {}

  // The program ends (EndProgram), which then throws ProgramEnded. A back end that cannot unwind (the page)
  // finishes its session here instead and never returns.
  virtual void OnProgramEnd(Console /*console*/) {}
};

}  // namespace vk
