// The machine's back end on the page: keys from the document, the local time (or a fixed clock), paced ticks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hosts/web/PageSession.h"
#include "platform/Backend.h"

namespace vk {

// A request from the page's controls ends the session from whichever wait sees it.
class PageBackend final : public Backend {
 public:
  explicit PageBackend(PageSession& session);

  int ReadClock() override;
  void CheckInput(Console console) override;
  void AwaitKey(Console console) override;
  void AwaitKeyBriefly(Console console) override;
  void SpendTickDelay(Console console, float counts) override;
  void OnRunawayDraws(Console console) override;
  void OnProgramEnd(Console console) override;

 private:
  // Shows the screen and stands until a key is typed (or, when `briefly`, at most a while).
  void WaitForKey(Console console, bool briefly);

  PageSession& session_;
  int fixedClock_;  // -1: the real time of day
  std::size_t nextHalt_ = 0;
  std::uint64_t ticks_ = 0;  // the ticks the program has run, as the page's halts count them
};

}  // namespace vk
